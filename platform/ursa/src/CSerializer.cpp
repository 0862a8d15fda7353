#include "CSerializer.h"

#include "CDataProject.h"
#include "CEmbeddedBrowser.h"
#include "CEngineCore.h"
#include "CEngineObjects.h"
#include "CImageBuilder.h"
#include "CProjectTools.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <functional>
#include <charconv>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ursa::engine {

namespace {

constexpr const char* kProjectFormat = "fileformat.project.ursa";
constexpr const char* kIsoFormat = "fileformat.discimage.iso";
constexpr int kMaxDepth = 255;
constexpr off_t kMaxProjectFile = 256 << 20;

std::string escapeXml(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (unsigned char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        case '\n': result += "&#10;"; break;
        case '\r': result += "&#13;"; break;
        case '\t': result += "&#9;"; break;
        default:
            // Control characters have no place in XML 1.0; they are dropped.
            if (c >= 0x20)
                result += static_cast<char>(c);
        }
    }
    return result;
}

std::string base64(const std::string& data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const uint32_t v = (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8) | uint8_t(data[i + 2]);
        result += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], digits[v & 63]};
    }
    if (i + 1 == data.size()) {
        const uint32_t v = uint8_t(data[i]) << 16;
        result += {digits[v >> 18], digits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == data.size()) {
        const uint32_t v = (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8);
        result += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], '='};
    }
    return result;
}

bool unbase64(const std::string& text, std::string* out) {
    out->clear();
    uint32_t value = 0;
    int bits = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        else return false;
        value = (value << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return true;
}

std::string timeText(IProjectNode* node, int32_t kind) {
    EngineTime time;
    if (!node->GetTime(&time, kind))
        return "0,0";
    return std::to_string(time.offset) + "," + std::to_string(time.instant);
}

void writeFolder(std::string& out, IProjectFolderNode* folder, int depth) {
    if (depth > kMaxDepth)
        return;
    CPtr<IEnum> children(folder->EnumerateChildren(eEnumProjectNodes));
    while (children && children->HasMore()) {
        CPtr<IProjectNode> child(static_cast<IProjectNode*>(children->Next(60)));
        if (!child)
            continue;
        CPtr<IString> name(child->GetName());
        CPtr<IString> source(child->GetSourceUri());
        std::string attributes = " name=\"" + escapeXml(textOf(name.get())) + "\" source=\"" +
                                 escapeXml(textOf(source.get())) + "\" t0=\"" + timeText(child.get(), 0) + "\" t1=\"" +
                                 timeText(child.get(), 1) + "\" t2=\"" + timeText(child.get(), 2) + "\"";
        std::string indent(static_cast<size_t>(depth + 2) * 2, ' ');
        if (child->GetKind() == eNodeKindFolder) {
            CPtr<IProjectFolderNode> sub(queryInterface<IProjectFolderNode>(child.get(), 61));
            CPtr<IString> sourceFolder(sub ? sub->GetSourceFolder() : nullptr);
            out += indent + "<folder" + attributes + " sourcefolder=\"" + escapeXml(textOf(sourceFolder.get())) + "\">\n";
            if (sub)
                writeFolder(out, sub.get(), depth + 1);
            out += indent + "</folder>\n";
        } else {
            out += indent + "<file" + attributes + " size=\"" + std::to_string(child->GetSize()) + "\"/>\n";
        }
    }
}

std::string attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string result(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return result;
}

bool hasAttribute(xmlNode* node, const char* name) {
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

bool isElement(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool parseTime(const std::string& text, EngineTime* out) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const char* first = text.data();
    const auto [end1, error1] = std::from_chars(first, first + comma, out->offset);
    const auto [end2, error2] = std::from_chars(first + comma + 1, first + text.size(), out->instant);
    return error1 == std::errc() && error2 == std::errc() && end1 == first + comma && end2 == first + text.size();
}

void readTimes(xmlNode* element, IProjectNode* node) {
    for (int kind = 0; kind < 3; ++kind) {
        EngineTime time;
        if (parseTime(attribute(element, ("t" + std::to_string(kind)).c_str()), &time))
            node->SetTime(kind, &time);
    }
}

bool readFolder(xmlNode* element, IProjectFolderNode* folder, int depth) {
    if (depth > kMaxDepth)
        return false;
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        CPtr<IString> name(CEngineString::fromUtf8(attribute(child, "name")));
        CPtr<IString> source(CEngineString::fromUtf8(attribute(child, "source")));
        if (isElement(child, "folder")) {
            CPtr<IProjectFolderNode> sub(folder->CreateFolderNode(name.get(), name.get(), source.get()));
            if (!sub)
                return false;
            if (hasAttribute(child, "sourcefolder")) {
                CPtr<IString> sourceFolder(CEngineString::fromUtf8(attribute(child, "sourcefolder")));
                sub->SetSourceFolder(sourceFolder.get(), 0);
            }
            readTimes(child, sub.get());
            if (!readFolder(child, sub.get(), depth + 1))
                return false;
        } else if (isElement(child, "file")) {
            int64_t size = -1;
            const std::string sizeText = attribute(child, "size");
            const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
            if (error != std::errc() || end != sizeText.data() + sizeText.size() || size < 0)
                return false;
            CPtr<IProjectFileNode> file(folder->CreateFileNode(name.get(), name.get(), source.get(), size));
            if (!file)
                return false;
            readTimes(child, file.get());
        } else {
            return false;
        }
    }
    return true;
}

// Replaces a file whole: a temporary file beside it, flushed and renamed over it.
bool replaceFile(const std::string& path, const std::function<bool(int)>& write) {
    std::string temporary = path + ".tmpXXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool good = write(fd) && ::fsync(fd) == 0;
    good = ::close(fd) == 0 && good;
    if (good) {
        // The new file gets the usual mode of a document, not mkstemp's private one.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporary.c_str(), 0666 & ~mask);
        good = ::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!good)
        ::unlink(temporary.c_str());
    return good;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

class CFileFormat final : public CThreadSafeInterface_Impl<IFileFormat, 0> {
public:
    CFileFormat(std::string id, std::string description, std::vector<std::string> extensions)
        : m_id(std::move(id)), m_description(std::move(description)), m_extensions(std::move(extensions)) {}
    IString* GetIdentifier() override { return CEngineString::fromUtf8(m_id); }
    IString* GetDescription() override { return CEngineString::fromUtf8(m_description); }
    IEnum* EnumerateExtensions() override {
        std::vector<IInterface*> names;
        for (const std::string& extension : m_extensions)
            names.push_back(CEngineString::fromUtf8(extension));
        auto* result = new CVectorEnum(names, 10);
        for (IInterface* name : names)
            name->Release();
        return result;
    }

private:
    std::string m_id, m_description;
    std::vector<std::string> m_extensions;
};

std::string pathOf(IString* uri) {
    std::string text = textOf(uri);
    if (auto local = localPathOfFileUri(text))
        return *local;
    return !text.empty() && text[0] == '/' ? text : std::string();
}

class CSerializer final : public CThreadSafeInterface_Impl<ISerializer, 110> {
public:
    IFileFormat* GetFileFormat(IString* key) override {
        const std::string text = textOf(key);
        if (strcasecmp(text.c_str(), kProjectFormat) == 0)
            return new CFileFormat(kProjectFormat, "Project", {".vlmprj"});
        if (strcasecmp(text.c_str(), kIsoFormat) == 0)
            return new CFileFormat(kIsoFormat, "ISO image", {".iso"});
        return nullptr;
    }
    bool Save(IInterface* project, IString* uri, IString* format, int32_t) override {
        CPtr<IDataProject> data(queryInterface<IDataProject>(project, 89));
        const std::string path = pathOf(uri);
        const std::string key = format ? textOf(format) : kProjectFormat;
        if (!data || path.empty()) {
            setLastError(-43);
            return false;
        }
        if (strcasecmp(key.c_str(), kProjectFormat) == 0) {
            const std::string document = projectDocument(data.get());
            if (!replaceFile(path, [&](int fd) { return writeAll(fd, document); })) {
                setLastError(-43);
                return false;
            }
            return true;
        }
        if (strcasecmp(key.c_str(), kIsoFormat) == 0) {
            auto layout = CImageLayout::create(data.get(), -1);
            if (!layout)
                return false;
            if (!replaceFile(path, [&](int fd) { return layout->writeTo(fd); })) {
                setLastError(-43);
                return false;
            }
            return true;
        }
        setLastError(-67);
        return false;
    }
    IInterface* Load(IString* uri, int32_t id, IString* format, int32_t) override {
        const std::string key = format ? textOf(format) : kProjectFormat;
        const std::string path = pathOf(uri);
        if (strcasecmp(key.c_str(), kProjectFormat) != 0 || path.empty() || (id != 53 && id != 89 && id != 0)) {
            setLastError(-67);
            return nullptr;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxProjectFile) {
            if (fd >= 0)
                ::close(fd);
            setLastError(-43);
            return nullptr;
        }
        std::string text(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        ::close(fd);
        text.resize(done);
        return projectFromDocument(text);
    }
};

} // namespace

std::string projectDocument(IDataProject* project) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    CPtr<IString> type(project->GetTypeName());
    CPtr<IString> subtype(project->GetSubtype());
    out += "<vlmprj version=\"1\" type=\"" + escapeXml(textOf(type.get())) + "\"";
    if (subtype)
        out += " subtype=\"" + escapeXml(textOf(subtype.get())) + "\"";
    out += " option=\"" + std::to_string(project->GetEngineOption()) + "\">\n";
    CPtr<IDataComponent> data(project->GetDataComponent());
    CPtr<IString> label(data->GetLabel());
    out += "  <data";
    if (label)
        out += " label=\"" + escapeXml(textOf(label.get())) + "\"";
    out += ">\n";
    CPtr<IEnum> kinds(data->EnumerateKinds());
    while (kinds && kinds->HasMore()) {
        CPtr<IString> kind(static_cast<IString*>(kinds->Next(10)));
        out += "    <kind name=\"" + escapeXml(textOf(kind.get())) + "\"/>\n";
    }
    CPtr<IProjectFolderNode> root(data->GetRootNode());
    CPtr<IString> rootSource(root->GetSourceFolder());
    out += "    <root sourcefolder=\"" + escapeXml(textOf(rootSource.get())) + "\">\n";
    writeFolder(out, root.get(), 1);
    out += "    </root>\n  </data>\n";
    CPtr<IString> entryName(CEngineString::fromUtf8("ElTorito"));
    CPtr<IElTorito> boot(static_cast<IElTorito*>(project->FindProjectEntry(entryName.get(), 0)));
    CPtr<IString> bootImage(boot ? boot->GetBootImage() : nullptr);
    CPtr<IString> bootType(boot ? boot->GetBootImageType() : nullptr);
    if (bootImage || bootType) {
        out += "  <eltorito";
        if (bootImage)
            out += " image=\"" + escapeXml(textOf(bootImage.get())) + "\"";
        if (bootType)
            out += " type=\"" + escapeXml(textOf(bootType.get())) + "\"";
        out += "/>\n";
    }
    CPtr<IEnum> resources(project->EnumerateResources());
    while (resources && resources->HasMore()) {
        CPtr<IString> name(static_cast<IString*>(resources->Next(10)));
        CPtr<IBuffer> buffer(project->GetResource(name.get()));
        if (!buffer)
            continue;
        const std::string bytes(static_cast<const char*>(buffer->GetData()), buffer->GetSize());
        out += "  <resource name=\"" + escapeXml(textOf(name.get())) + "\">" + base64(bytes) + "</resource>\n";
    }
    out += "</vlmprj>\n";
    return out;
}

IDataProject* projectFromDocument(const std::string& text) {
    if (text.size() > static_cast<size_t>(kMaxProjectFile) || text.size() > INT32_MAX) {
        setLastError(-43);
        return nullptr;
    }
    xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "project.vlmprj", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document) {
        setLastError(-43);
        return nullptr;
    }
    CPtr<IDataProject> project;
    xmlNode* top = xmlDocGetRootElement(document);
    // Project files declare no document type: its entities could multiply what is read.
    bool good = !document->intSubset && !document->extSubset && top && isElement(top, "vlmprj") && strcasecmp(attribute(top, "type").c_str(), "project.datadisc") == 0;
    if (good) {
        project = CPtr<IDataProject>(createDataProject());
        if (hasAttribute(top, "subtype")) {
            CPtr<IString> subtype(CEngineString::fromUtf8(attribute(top, "subtype")));
            project->SetSubtype(subtype.get());
        }
        int32_t option = 0;
        const std::string optionText = attribute(top, "option");
        std::from_chars(optionText.data(), optionText.data() + optionText.size(), option);
        project->SetEngineOption(option);
        CPtr<IDataComponent> data(project->GetDataComponent());
        for (xmlNode* child = top->children; good && child; child = child->next) {
            if (isElement(child, "data")) {
                if (hasAttribute(child, "label")) {
                    CPtr<IString> label(CEngineString::fromUtf8(attribute(child, "label")));
                    data->SetLabel(label.get());
                }
                for (xmlNode* part = child->children; good && part; part = part->next) {
                    if (isElement(part, "kind")) {
                        CPtr<IString> kind(CEngineString::fromUtf8(attribute(part, "name")));
                        data->AddKind(kind.get());
                    } else if (isElement(part, "root")) {
                        CPtr<IProjectFolderNode> root(data->GetRootNode());
                        CPtr<IString> sourceFolder(CEngineString::fromUtf8(attribute(part, "sourcefolder")));
                        root->SetSourceFolder(sourceFolder.get(), 0);
                        good = readFolder(part, root.get(), 0);
                    }
                }
            } else if (isElement(child, "eltorito")) {
                CPtr<IString> name(CEngineString::fromUtf8("ElTorito"));
                CPtr<IElTorito> boot(static_cast<IElTorito*>(project->FindProjectEntry(name.get(), 0)));
                if (hasAttribute(child, "image")) {
                    CPtr<IString> image(CEngineString::fromUtf8(attribute(child, "image")));
                    boot->SetBootImage(image.get());
                }
                if (hasAttribute(child, "type")) {
                    CPtr<IString> type(CEngineString::fromUtf8(attribute(child, "type")));
                    boot->SetBootImageType(type.get());
                }
            } else if (isElement(child, "resource")) {
                xmlChar* content = xmlNodeGetContent(child);
                std::string bytes;
                good = content && unbase64(reinterpret_cast<const char*>(content), &bytes);
                if (content)
                    xmlFree(content);
                CPtr<IString> name(CEngineString::fromUtf8(attribute(child, "name")));
                good = good && project->SetResource(name.get(), bytes.data(), static_cast<uint32_t>(bytes.size()));
            }
        }
    }
    // A project file of another type is refused as not supported, a damaged one as failed.
    const int32_t refusal = top && isElement(top, "vlmprj") ? -67 : -43;
    xmlFreeDoc(document);
    if (!good) {
        setLastError(refusal);
        return nullptr;
    }
    return project.detach();
}

bool importImageSession(IDataProject* project, const std::string& imageUri) {
    if (!project)
        return false;
    CPtr<IEmbeddedBrowser> browser(createEmbeddedBrowser());
    CPtr<IEntryLister> lister;
    for (const char* tree : {"joliet/", "iso9660/"}) {
        CPtr<IString> search(CEngineString::fromUtf8("embobj:" + imageUri + "#fs@0:/" + tree + "*.*"));
        lister = CPtr<IEntryLister>(browser->OpenLister(search.get()));
        if (lister)
            break;
    }
    if (!lister) {
        setLastError(-43);
        return false;
    }
    CPtr<IDataComponent> data(project->GetDataComponent());
    CPtr<IProjectFolderNode> root(data->GetRootNode());
    CPtr<IFolderPopulator> populator(createFolderPopulator(nullptr));
    return populator->Populate(root.get(), lister.get(), eFolderPopulatorRecurse, nullptr);
}

ISerializer* createSerializer() {
    return new CSerializer();
}

} // namespace ursa::engine
