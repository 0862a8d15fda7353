#pragma once

#include "tessel/CObject.h"
#include "tessel/IInStream.h"
#include "tessel/IOutStream.h"
#include "tessel/IURI.h"
#include "tessel/IValueStore.h"

#include <cstdint>
#include <memory>

class TiXmlDocument;
class TiXmlElement;

namespace tessel {

// A settings store over one element of an XML document in memory: values are its
// attributes (or, in the element form, child elements holding one CDATA section) and
// sub-stores its child elements. A root store made for a file URI rewrites that file
// whole after every change, as long as its mode has the write bit; stores without it
// keep changes in memory. Keys become XML names through encodeKey.
class CXmlValueStore : public CObject, public virtual IValueStore {
public:
    // Reads the file when it exists; a missing file gives an empty "valuestore" store
    // that writes nothing before the first change. A parse error raises CParseError.
    CXmlValueStore(const IURI& uri, int32_t mode);
    // The settings of a stream; mode 3, no file.
    explicit CXmlValueStore(IInStream* input);
    // An empty store in the element form; mode 3, no file.
    CXmlValueStore();
    // A store over a child element of the parent's document.
    CXmlValueStore(CXmlValueStore* parent, TiXmlDocument* document, TiXmlElement* element, int32_t mode);
    ~CXmlValueStore() override;
    CXmlValueStore(const CXmlValueStore&) = delete;
    CXmlValueStore& operator=(const CXmlValueStore&) = delete;

    // The file the store stands for; none for stores without one.
    P<IURI> getURI() const;
    void setValuesAsAttributes(bool valuesAsAttributes);
    // Prints this store's element, tab-indented, after EF BB BF when asked; nothing for a
    // null or closed stream.
    void writeTo(IOutStream* output, bool byteOrderMark);

    // A key as an XML name (UTF-8): "__L__" before a leading "-" or digit (and for the
    // empty key), and "__<decimal code>__" for every character an XML name may not hold
    // there, such as a space ("__32__"). decodeKey removes every "__L__" and turns every
    // "__<decimal code>__" back into its character.
    static String encodeKey(const String& key);
    static String decodeKey(const String& name);

    void load(IInStream& input) override;
    void store(IOutStream& output) override;
    int32_t getMode() override;
    void storeString(const String& key, const String& value) override;
    void storeInt(const String& key, int32_t value) override;
    void storeInt64(const String& key, int64_t value) override;
    void storeBool(const String& key, bool value) override;
    void storeDouble(const String& key, double value) override;
    void storeBinary(const String& key, IMemoryBlock* value) override;
    void storeBinary(const String& key, const void* data, int32_t size) override;
    String loadString(const String& key, const String& defaultValue, bool* found = nullptr) override;
    int32_t loadInt(const String& key, int32_t defaultValue, bool* found = nullptr) override;
    int64_t loadInt64(const String& key, int64_t defaultValue, bool* found = nullptr) override;
    bool loadBool(const String& key, bool defaultValue, bool* found = nullptr) override;
    double loadDouble(const String& key, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found = nullptr) override;
    P<IValueStore> getSubStore(const String& key, int32_t mode) override;
    bool hasValue(const String& key) override;
    bool hasSubStore(const String& key) override;
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    void removeValue(const String& key) override;
    void removeSubStore(const String& key) override;
    void flush() override;
    void reload() override;
    void assignTo(IValueStore& target) override;

private:
    static std::unique_ptr<TiXmlDocument> parseDocument(IInStream* input);
    void adoptDocument(std::unique_ptr<TiXmlDocument> document);
    CXmlValueStore* root();
    // The element, once it is known that a reload has not replaced its document.
    TiXmlElement* element();
    void changed();

    TiXmlDocument* m_document = nullptr;
    std::unique_ptr<TiXmlDocument> m_ownedDocument;
    TiXmlElement* m_element = nullptr;
    P<CXmlValueStore> m_parent;
    P<IURI> m_uri;
    bool m_modified = false;
    int32_t m_mode;
    bool m_valuesAsAttributes;
    // Counts the root's reloads; a sub-store made before the last one refuses to work.
    uint32_t m_generation = 0;
};

} // namespace tessel
