#pragma once

#include "tessel/CObject.h"
#include "tessel/IArray.h"
#include "tessel/gui/IImageManager.h"
#include "tessel/gui/TExtensionIndex.h"

namespace tessel::gui {

// Chooses loaders by the extension of a URI and, failing that, by trying them on the
// content; savers are asked from the last added to the first.
class CImageManager : public CObject, public virtual IImageManager {
public:
    CImageManager();

    void addLoader(IImageLoader* loader) override;
    void removeLoader(IImageLoader* loader) override;
    void addSaver(IImageSaver* saver) override;
    void removeSaver(IImageSaver* saver) override;

    P<IImage> tryLoad(IInStream* stream, IValueList* options, bool flag) override;
    // CError "could not find a valid image loader for uri: <uri>" when nothing reads it.
    P<IImage> tryLoad(const IURI& uri, IValueList* options, bool flag) override;
    P<IImage> load(IInStream* stream, IValueList* options, bool flag) override;
    P<IImage> load(const IURI& uri, IValueList* options, bool flag) override;
    P<IConstEnum> getExtensions() override;

    bool canSave(int32_t type, int32_t option, bool flag) override;
    bool trySave(IImage* image, IOutStream* stream, int32_t type, int32_t option, bool flag) override;
    bool trySave(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) override;
    void save(IImage* image, IOutStream* stream, int32_t type, int32_t option, bool flag) override;
    void save(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) override;

    // The registered loaders and savers, oldest first.
    IArray* getLoaders() const { return m_loaders; }
    IArray* getSavers() const { return m_savers; }

private:
    template <class Target> bool saveTo(IImage* image, Target target, int32_t type, int32_t option, bool flag);

    P<IArray> m_loaders;
    P<IArray> m_savers;
    TExtensionIndex<IImageLoader> m_extensions;
};

} // namespace tessel::gui
