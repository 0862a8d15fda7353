#pragma once

#include "graphics/SMatrix.h"
#include "graphics/geometry.h"

#include "tessel/CObject.h"

#include <map>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace graphics {

class CGraphicBase;
class CPaintContext;

// Told whenever an object's geometry or visibility changes.
class IGraphicListener {
public:
    virtual ~IGraphicListener() = default;
    virtual void onElementChanged(CGraphicBase* element) = 0;
};

// Common base of everything on a graphic page: centre, unrotated size, rotation in whole
// degrees, mirror bits, a name, a flag word, a visible bit, tags and change listeners.
class CGraphicBase : public tessel::CObject {
public:
    enum Flags {
        FLAG_DEFAULT = 0x001,
        FLAG_SELECTED = 0x002,
        FLAG_HOVERED = 0x004,
        FLAG_DRAGGABLE = 0x008,
        FLAG_MOVABLE = 0x010,
        FLAG_EDITABLE = 0x020,
        FLAG_ACTIVE = 0x100,
    };

    CGraphicBase() = default;
    ~CGraphicBase() override = default;

    virtual wxString getName() const { return m_name; }
    virtual wxString getDisplayName() const { return m_name; }
    virtual SPoint getTopLeft() const;
    virtual void setTopLeft(double x, double y);
    virtual SPoint getCentre() const { return m_centre; }
    virtual void setCentre(const SPoint& centre);
    virtual SPoint getSize() const { return m_size; }
    virtual void setSize(const SPoint& size);
    virtual void setBoundingSize(double width, double height);
    virtual SPoint getBoundingSize() const;
    virtual void setRotation(double degrees);
    virtual double getRotation() const { return m_rotation; }
    virtual void setMirrored(int axis, bool on);
    virtual bool isMirrored(int axis) const;
    virtual SRect getBoundingRect() const;
    virtual SHandlePoints getBoundingHandlePoints() const;
    virtual SHandlePoints getHandlePoints() const;
    virtual void paint(CPaintContext& context);
    virtual void setFlags(int flags) { m_flags = flags; }
    virtual int getFlags() const { return m_flags; }
    virtual bool isSelected() const { return (m_flags & FLAG_SELECTED) != 0; }
    virtual void setSelected(bool on) { setStateFlag(FLAG_SELECTED, on); }
    virtual int getCursor() const { return -1; }
    virtual bool isEmpty() const { return false; }
    virtual void transform(const SMatrix& matrix);
    virtual wxString getDisplayText() const { return wxString(); }

    void addListener(IGraphicListener* listener);
    void removeListener(IGraphicListener* listener);
    bool hasListener(IGraphicListener* listener) const;
    void notifyChanged();

    bool isVisible() const { return m_visible; }
    void setVisible(bool on);
    void setName(const wxString& name) { m_name = name; }

    void addTag(const wxString& tag) { m_tags[tag] = true; }
    void removeTag(const wxString& tag) { m_tags[tag] = false; }
    bool hasTag(const wxString& tag) { return m_tags[tag]; }
    wxArrayString getTags() const;
    wxString getTagsText() const;
    void copyTagsFrom(const CGraphicBase& other);
    bool hasSameTags(const CGraphicBase& other) const;

    bool isHovered() const { return (m_flags & FLAG_HOVERED) != 0; }
    bool isDraggable() const { return (m_flags & FLAG_DRAGGABLE) != 0; }
    bool isMovable() const { return (m_flags & FLAG_MOVABLE) != 0; }
    void setMovable(bool on) { setStateFlag(FLAG_MOVABLE, on); }
    bool isEditable() const { return (m_flags & FLAG_EDITABLE) != 0; }
    void setEditable(bool on) { setStateFlag(FLAG_EDITABLE, on); }
    void setActive(bool on) { setStateFlag(FLAG_ACTIVE, on); }
    // Sets or clears the bits of the mask through setFlags.
    void setStateFlag(int mask, bool on) { setFlags(on ? (getFlags() | mask) : (getFlags() & ~mask)); }
    void setFlagBits(int mask) { setFlags(getFlags() | mask); }
    void clearFlagBits(int mask) { setFlags(getFlags() & ~mask); }

    bool isRotatedOffAxis() const;

private:
    bool isTagSet(const wxString& tag) const;

    std::vector<IGraphicListener*> m_listeners;
    SPoint m_centre;
    SPoint m_size;
    wxString m_name;
    double m_rotation = 0;
    int m_flags = FLAG_DEFAULT;
    bool m_mirrorX = false;
    bool m_mirrorY = false;
    bool m_visible = true;
    // Ordered by ordinal comparison; only true entries count.
    std::map<wxString, bool> m_tags;
};

} // namespace graphics
