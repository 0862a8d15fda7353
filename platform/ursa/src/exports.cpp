// The entry points: the only names the engine exports.

#include "CDataProject.h"
#include "CEngineCore.h"
#include "CEngineObjects.h"
#include "CImageBuilder.h"
#include "CManager.h"
#include "CPopulate.h"
#include "CProjectTools.h"
#include "CSerializer.h"
#include "CWriter.h"
#include "CDrives.h"

#include "ursa/IPopulateDirectory.h"
#include "ursa/ursa.h"

#include <cctype>
#include <cstring>
#include <exception>
#include <strings.h>
#include <sys/statfs.h>
#include <unistd.h>

#define URSA_EXPORT extern "C" __attribute__((visibility("default")))

using namespace ursa;
using namespace ursa::engine;

namespace {

// Names that exist for binding only: they do nothing here yet and say so.
template <class T>
T notSupported(T value) {
    setLastError(-67);
    return value;
}

template <class T>
bool handOut(T* object, T** out) {
    if (!out) {
        if (object)
            object->Release();
        return false;
    }
    *out = object;
    return object != nullptr;
}

class CNameConverter final : public CThreadSafeInterface_Impl<INameConverter, 29> {
public:
    explicit CNameConverter(uint32_t flags) : m_flags(flags) {}
    uint32_t GetNameLength(IString* name, int32_t, int32_t) override {
        return static_cast<uint32_t>(convert(textOf(name)).size());
    }
    void CopyName(char* buffer, IString* name, int32_t, int32_t) override {
        const std::string text = convert(textOf(name));
        if (buffer)
            std::memcpy(buffer, text.data(), text.size());
    }
    IString* ConvertName(IString* name, int32_t, int32_t) override {
        return CEngineString::fromUtf8(convert(textOf(name)));
    }

private:
    // 0x80 (UDF and DVD-Video folders): upper case; ISO 9660 only (1): d-characters and an
    // 8.3 form; Joliet (8): at most 64 UTF-16 units, which the tree keeps as it is.
    std::string convert(const std::string& name) const {
        std::string result = name;
        if (m_flags & 0x80) {
            for (char& c : result)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return result;
        }
        if ((m_flags & 0x1F8F) == 1) {
            std::string stem = name, extension;
            if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
                stem = name.substr(0, dot);
                extension = name.substr(dot + 1);
            }
            auto clean = [](std::string text, size_t limit) {
                std::string out;
                for (unsigned char c : text)
                    if (out.size() < limit)
                        out += std::isalnum(c) && c < 0x80 ? static_cast<char>(std::toupper(c)) : '_';
                return out;
            };
            result = clean(stem, 8);
            if (!extension.empty())
                result += "." + clean(extension, 3);
        }
        return result;
    }

    uint32_t m_flags;
};

} // namespace

// --- manager, errors, binding-only names

URSA_EXPORT IManager* URSA_GetMan() {
    try {
        return getManager();
    } catch (...) {
        return nullptr;
    }
}

URSA_EXPORT bool URSA_CreateManager(int32_t interfaceNumber, IManager** out) {
    if (!out)
        return false;
    *out = interfaceNumber == 1 ? URSA_GetMan() : nullptr;
    return *out != nullptr;
}

URSA_EXPORT bool URSA_CreateManagerEx(int32_t interfaceNumber, IManager** out, IFolderManager* folders) {
    if (folders)
        setFolderManager(folders);
    return URSA_CreateManager(interfaceNumber, out);
}

URSA_EXPORT int32_t URSA_GetLastError() {
    return lastError();
}

URSA_EXPORT void URSA_SetLastError(int32_t code) {
    setLastError(code);
}

URSA_EXPORT IString* URSA_GetXMLFromMessageID(int32_t id, IProperties* properties) {
    const EMessageClass kind = messageClass(id);
    const char* className = kind == eMessageError ? "error" : kind == eMessageStatus ? "status" : kind == eMessageTrace ? "trace" : "debug";
    auto escape = [](const std::string& text) {
        std::string out;
        for (char c : text)
            out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
        return out;
    };
    std::string xml = "<message id=\"" + std::to_string(id) + "\" class=\"" + className + "\" text=\"" +
                      escape(fillPlaceholders(messageTemplate(id), properties)) + "\"";
    const uint32_t count = properties ? properties->GetCount() : 0;
    if (count == 0)
        return CEngineString::fromUtf8(xml + "/>");
    xml += ">";
    for (uint32_t i = 0; i < count; ++i) {
        CPtr<IString> name(properties->GetNameAt(static_cast<int32_t>(i)));
        std::string value;
        if (properties->GetKindAt(static_cast<int32_t>(i)) == 4) {
            CPtr<IString> text(queryInterface<IString>(reinterpret_cast<IInterface*>(properties->GetValueAt(static_cast<int32_t>(i))), 10));
            value = textOf(text.get());
        } else {
            value = std::to_string(properties->GetValueAt(static_cast<int32_t>(i)));
        }
        xml += "<property name=\"" + escape(textOf(name.get())) + "\" value=\"" + escape(value) + "\"/>";
    }
    return CEngineString::fromUtf8(xml + "</message>");
}

URSA_EXPORT IBuffer* URSA_CreateBuffer(uint32_t size) {
    CPtr<IManager> manager(URSA_GetMan());
    CPtr<IBufferFactory> factory(manager ? manager->GetBufferFactory() : nullptr);
    IBuffer* buffer = nullptr;
    return factory && factory->Create(&buffer, size) ? buffer : nullptr;
}

URSA_EXPORT IInterface* URSA_CreateIsoFilesystem(IInterface*) {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT IInterface* URSA_CreateIsoFilesystemEnumerator(IManager*, int32_t) {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT void URSA_Project_SetManager(IManager*) {}
URSA_EXPORT void URSA_Audio_SetManager(IManager*) {}
URSA_EXPORT void URSA_Video_SetManager(IManager*) {}
URSA_EXPORT IInterface* URSA_Project_GetMultiFactory() {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT IInterface* URSA_Project_CreateDumpDiscImageProjectFactory() {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT IInterface* URSA_Video_GetSimpleVideoSourceInfo(IInterface*) {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT bool URSA_Audio_RegisterSourceStreamFactory(IInterface*) {
    return notSupported(false);
}

// --- disc types

URSA_EXPORT bool URSA_IsDiscTypeWriteable(int32_t type) {
    const SDiscType* entry = discType(type);
    return entry && entry->writeable;
}
URSA_EXPORT bool URSA_IsDiscTypeRewriteable(int32_t type) {
    const SDiscType* entry = discType(type);
    return entry && entry->rewriteable;
}
URSA_EXPORT bool URSA_IsDiscTypeEraseable(int32_t type) {
    const SDiscType* entry = discType(type);
    return entry && entry->eraseable;
}
URSA_EXPORT int32_t URSA_GetDiscTypeCategory(int32_t type) {
    const SDiscType* entry = discType(type);
    return entry ? entry->category : -1;
}
URSA_EXPORT int32_t URSA_GetPrimaryDiscType(int32_t type) {
    const SDiscType* entry = discType(type);
    return entry ? entry->primary : -1;
}
URSA_EXPORT IString* URSA_GetStringFromDiscType(int32_t type) {
    const SDiscType* entry = discType(type);
    return CEngineString::fromUtf8(entry ? entry->name : "UNKNOWN", -1);
}
URSA_EXPORT int32_t URSA_GetIntFromDiscType(IString* name) {
    const std::string text = textOf(name);
    for (int32_t type = 0; discType(type); ++type)
        if (strcasecmp(discType(type)->name, text.c_str()) == 0)
            return type;
    return -1;
}
URSA_EXPORT int32_t URSA_GetIntFromDiscTypeCategory(IString* name) {
    const std::string text = textOf(name);
    static const char* names[] = {"CD", "DVD", "BD", "HDDVD"};
    for (int32_t category = 0; category < 4; ++category)
        if (strcasecmp(names[category], text.c_str()) == 0)
            return category;
    return -1;
}
URSA_EXPORT int64_t URSA_GetMaximumDiscCapacity(int32_t type, int64_t hint) {
    return maximumDiscCapacity(type, hint);
}
URSA_EXPORT double URSA_KBSSpeedToXSpeed(int32_t type, int32_t kbs) {
    return xSpeedOf(type, kbs);
}
URSA_EXPORT bool URSA_CanDiscTypeBeFinalized(int32_t type) {
    // Overwritable media (DVD-RAM, DVD+RW, BD-RE) have no closed state.
    return URSA_IsDiscTypeWriteable(type) && type != 4 && type != 8 && type != 16;
}
URSA_EXPORT IInterface* URSA_EnumDiscCapacities(int32_t) {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT void URSA_ClearDiscCacheByDrive(IInterface* drive) {
    if (auto* real = dynamic_cast<IDrive*>(drive))
        real->ClearDiscCache();
}
URSA_EXPORT IStatusDevice* URSA_GetDefaultStatusDevice() {
    IStatusDevice* device = defaultStatusDevice();
    device->AddRef();
    return device;
}
URSA_EXPORT int64_t URSA_GetMaximumFileSize(IString* uri) {
    std::string path = textOf(uri);
    if (auto local = localPathOfFileUri(path))
        path = *local;
    if (path.empty())
        return -1;
    const long bits = pathconf(path.c_str(), _PC_FILESIZEBITS);
    if (bits <= 0 || bits >= 64)
        return -1;
    return (int64_t(1) << (bits - 1)) - 1;
}

// --- projects

URSA_EXPORT bool URSA_Project_CreateDataProject(int32_t interfaceNumber, IDataProject** out) {
    if (!out)
        return false;
    *out = nullptr;
    if (interfaceNumber != 53 && interfaceNumber != 89)
        return false;
    try {
        *out = createDataProject();
    } catch (...) {
        return false;
    }
    return true;
}
// Mode 3 protects against scratches by a layout the engine does not make: the project is an
// ordinary data project.
URSA_EXPORT bool URSA_Project_CreateDataExProject(int32_t interfaceNumber, IDataProject** out, int32_t) {
    return URSA_Project_CreateDataProject(interfaceNumber, out);
}
URSA_EXPORT bool URSA_Project_CreateAudioProject(int32_t, IInterface** out) {
    return handOut<IInterface>(notSupported<IInterface*>(nullptr), out);
}
URSA_EXPORT bool URSA_Project_CreateCopyProject(int32_t, IInterface** out) {
    return handOut<IInterface>(notSupported<IInterface*>(nullptr), out);
}
URSA_EXPORT bool URSA_Project_CreateDiscImageProject(int32_t, IInterface** out) {
    return handOut<IInterface>(notSupported<IInterface*>(nullptr), out);
}
URSA_EXPORT bool URSA_Project_CreateDumpDiscImageProject(int32_t, IInterface** out) {
    return handOut<IInterface>(notSupported<IInterface*>(nullptr), out);
}
URSA_EXPORT bool URSA_Project_CreateSimpleVideoProject(int32_t, IInterface** out) {
    return handOut<IInterface>(notSupported<IInterface*>(nullptr), out);
}
URSA_EXPORT IPopulateDirectory* URSA_CreatePopulateDirectory(IManager*) {
    return createPopulateDirectory();
}
URSA_EXPORT ISearchDirectory* URSA_CreateSearchDirectory(IManager*) {
    return createSearchDirectory();
}
URSA_EXPORT INameConverter* URSA_CreateNameConverterStandard(uint32_t flags) {
    return new CNameConverter(flags);
}
URSA_EXPORT bool URSA_Project_CreateFolderPopulator(INameConverter* converter, int32_t, IFolderPopulator** out) {
    return handOut(createFolderPopulator(converter), out);
}
URSA_EXPORT bool URSA_Project_CreateNodeSourceChecker(int32_t interfaceNumber, INodeSourceChecker** out) {
    return handOut(interfaceNumber == 118 ? createNodeSourceChecker() : nullptr, out);
}
URSA_EXPORT IFilesystemCopy* URSA_CreateFilesystemCopy(int32_t) {
    return createFilesystemCopy();
}

// --- creators, writer, options, serializer

URSA_EXPORT bool URSA_Project_GetGlobalDiscImageCreatorFactory(int32_t interfaceNumber, IDiscImageCreatorFactory** out) {
    if (out)
        *out = nullptr;
    if (!out || interfaceNumber != 100)
        return false;
    IDiscImageCreatorFactory* factory = globalCreatorFactory();
    factory->AddRef();
    *out = factory;
    return true;
}
URSA_EXPORT IDiscImageCreatorFactory* URSA_CreateMSISODiscImageCreatorFactory() {
    return createCreatorFactory();
}
URSA_EXPORT IInterface* URSA_Audio_CreateAudioCDDiscImageCreatorFactory() {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT IInterface* URSA_Video_CreateVideoCDDiscImageCreatorFactory() {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT bool URSA_Project_CreateSessionedDiscImageWriter(int32_t interfaceNumber, ISessionedDiscImageWriter** out) {
    return handOut(interfaceNumber == 88 ? createWriter() : nullptr, out);
}
URSA_EXPORT bool URSA_Project_CreateOptions(int32_t interfaceNumber, IOptions** out) {
    return handOut(interfaceNumber == 86 ? createOptions() : nullptr, out);
}
URSA_EXPORT bool URSA_Project_CreateBuildOptionsFilter(int32_t interfaceNumber, IOptionsFilterBuilder** out) {
    return handOut(interfaceNumber == 147 ? createFilterBuilder() : nullptr, out);
}
URSA_EXPORT bool URSA_Project_CreateOptionsFilterChain(int32_t interfaceNumber, IOptionsFilterChain** out) {
    return handOut(interfaceNumber == 101 ? createFilterChain() : nullptr, out);
}
URSA_EXPORT bool URSA_Project_CreateOptionsFilterProviderAndListener(int32_t interfaceNumber,
                                                                    IOptionsFilterProviderAndListener** out) {
    return handOut(interfaceNumber == 156 ? createProviderList() : nullptr, out);
}
URSA_EXPORT bool URSA_Project_GetGlobalMultiURLSerializer(int32_t interfaceNumber, ISerializer** out) {
    return handOut(interfaceNumber == 110 ? createSerializer() : nullptr, out);
}

// --- audio and video: their own parts of the engine

URSA_EXPORT bool URSA_Audio_LoadDefaultPlugins(IString*, int32_t) {
    return notSupported(false);
}
URSA_EXPORT void URSA_Audio_RegisterFilterPlugin(IInterface*) {}
URSA_EXPORT void URSA_Audio_SetGlobalLogManager(IInterface*) {}
URSA_EXPORT IEnum* URSA_Audio_EnumSupportedAudioDecodingFileFormats() {
    return new CVectorEnum({}, 0);
}
URSA_EXPORT IInterface* URSA_Audio_GetMediaSourceInfo(IInterface*, int32_t) {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT IInterface* URSA_Audio_CreateConstFormatSoundStream(IInterface*, const void*, int32_t, int32_t) {
    return notSupported<IInterface*>(nullptr);
}
URSA_EXPORT IReadStream* URSA_Audio_CreateCDAudioStream(IString*, int32_t) {
    return notSupported<IReadStream*>(nullptr);
}
URSA_EXPORT IEnum* URSA_Video_EnumSupportedVideoCDFileFormats() {
    return new CVectorEnum({}, 0);
}
URSA_EXPORT IInterface* URSA_Video_CreateVideoCDSourceAnalyzer() {
    return notSupported<IInterface*>(nullptr);
}
