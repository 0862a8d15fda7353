#include "kmx2/common/CPluginHandler.h"

#include "kmx2/common/CKMXError.h"
#include "kmx2/common/CPluginExtensions.h"
#include "kmx2/common/CPluginModule.h"
#include "tessel/CMutexLock.h"
#include "tessel/CStringFormat.h"
#include "tessel/CURI.h"
#include "tessel/IString.h"
#include "tessel/ISystem.h"
#include "tessel/cast.h"

#include <cstring>
#include <typeinfo>

namespace kmx2::common {

using tessel::CException;
using tessel::CStringFormat;
using tessel::IURI;
using tessel::P;
using tessel::String;

namespace {

// Plug-ins the handler loads when the context names none.
const char16_t* const kDefaultPlugins[] = {u"kmx2_ffmpeg", u"kmx2_dsgraph", u"kmx2_decmpa"};

// Above this many registered plug-ins, failed attempts are no longer logged one by one.
constexpr size_t kMaxLoggedPlugins = 100;

// The caller's record copied into a zeroed one of the full size, whose size then says so.
// A record that claims more than the full size is refused before any plug-in is asked.
template <class Record> Record copyRecord(const Record* given) {
    Record local;
    std::memset(&local, 0, sizeof local);
    if (given && given->size != 0) {
        if (given->size > sizeof local) {
            CStringFormat text(u"parameter record of %u bytes exceeds its full size of %u bytes");
            text.pushUInt(given->size).pushUInt(uint32_t(sizeof local));
            throw CKMXError(text.getString());
        }
        std::memcpy(&local, given, given->size);
    }
    local.size = uint32_t(sizeof local);
    return local;
}

bool isPlainName(const String& name) {
    const int32_t length = name->getLength();
    if (length == 0)
        return false;
    for (int32_t i = 0; i < length; ++i) {
        const char32_t c = name->charAt(i);
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!plain)
            return false;
    }
    return true;
}

template <class T, class U> P<T> castResult(const P<U>& object) {
    return P<T>(tessel::checkedCast<T>(object.get()));
}

// The first result the attempt gives with a plug-in of the remembered name; none when no
// name is remembered.
template <class Result, class Attempt>
P<Result> firstOfPreferred(const std::vector<P<IKMXPlugin>>& plugins, const String& preferred, Attempt&& attempt) {
    if (preferred->isEmpty())
        return nullptr;
    for (const P<IKMXPlugin>& plugin : plugins) {
        if (!(hostText(plugin->getPluginName()) == preferred))
            continue;
        if (P<Result> result = attempt(plugin.get()))
            return result;
    }
    return nullptr;
}

// The first result the attempt gives with the plug-in at each index in turn; a plug-in that
// throws is reported and passed over.
template <class Result, class Attempt, class Failed>
P<Result> firstOfAll(size_t count, Attempt&& attempt, Failed&& failed) {
    for (size_t i = 0; i < count; ++i) {
        try {
            if (P<Result> result = attempt(i))
                return result;
        } catch (const CException& failure) {
            failed(i, &failure);
        } catch (...) {
            failed(i, nullptr);
        }
    }
    return nullptr;
}

} // namespace

CPluginHandler::CPluginHandler(IKMXContext* context, bool boxed, tessel::CThreadSafeList<IURI>* logFileList)
    : m_context(context), m_logFileList(logFileList), m_boxed(boxed), m_unused(u""), m_lock(tessel::createMutex()) {
    std::vector<String> names;
    if (m_context)
        for (int32_t i = 0; i < m_context->getPluginNameCount(); ++i)
            names.push_back(m_context->getPluginNameAt(i));
    if (names.empty())
        for (const char16_t* name : kDefaultPlugins)
            names.emplace_back(name);
    for (const String& name : names)
        loadPlugin(name);
}

CPluginHandler::~CPluginHandler() {
    if (m_context)
        m_context->setExtra(nullptr);
    m_plugins.clear();
    m_listingPlugins.clear();
    m_context = nullptr;
}

P<IPluginHandler> CPluginHandler::create(IKMXContext* context, bool boxed,
                                         tessel::CThreadSafeList<IURI>* logFileList) {
    return tessel::make<CPluginHandler>(context, boxed, logFileList);
}

P<IURI> CPluginHandler::getPluginFile(const String& name) {
    // Only a plain name becomes a file name, so a name cannot lead out of the folder.
    if (!isPlainName(name))
        return nullptr;
    P<IURI> program = tessel::getSystem()->getExecutableURI();
    P<IURI> folder = program ? program->getFolder() : nullptr;
    if (!folder)
        return nullptr;
    String fileName = hostText(name);
    fileName.append(String(u".so"));
    return tessel::make<tessel::CURI>(*folder, tessel::CURI(fileName));
}

bool CPluginHandler::isPluginAvailable(const String& name, ILogManager* log) {
    P<IURI> file = getPluginFile(name);
    return file && CPluginModule::checkAvailable(file, log);
}

void CPluginHandler::log(int32_t level, const String& text) {
    if (!m_context)
        return;
    if (P<ILogManager> logManager = m_context->getLogManager())
        logManager->logText(level, text);
}

bool CPluginHandler::loadPlugin(const String& name) {
    try {
        P<IURI> file = getPluginFile(name);
        if (!file || !tessel::getSystem()->exists(file)) {
            CStringFormat text(u"Error while loading DLL: Missing %s");
            text.pushString(file ? file->toString() : name);
            log(0, text.getString());
            return false;
        }
        P<ILogManager> logManager = m_context ? m_context->getLogManager() : nullptr;
        if (!CPluginModule::checkAvailable(file, logManager))
            return false;
        P<CPluginModule> module = tessel::make<CPluginModule>(m_context.get(), file.get());
        if (m_boxed)
            throw CKMXError(u"boxed plug-ins are not available in this build");
        registerPlugin(module, module);
        return true;
    } catch (const CException& failure) {
        CStringFormat text(u"Error while loading DLL: %s - %s");
        text.pushString(failure.getName()).pushString(failure.getMessage());
        log(0, text.getString());
    } catch (const std::exception& failure) {
        CStringFormat text(u"Error while loading DLL: %s - %s");
        text.pushString(tessel::getClassName(typeid(failure))).pushString(String(failure.what()));
        log(0, text.getString());
    }
    return false;
}

void CPluginHandler::registerPlugin(IKMXPlugin* plugin, IKMXPlugin* listing) {
    CStringFormat text(u"registering plugin \"%s\"");
    text.pushString(plugin ? hostText(plugin->getPluginName()) : String(u""));
    log(2, text.getString());
    m_plugins.emplace_back(plugin);
    m_listingPlugins.emplace_back(listing);
}

String CPluginHandler::extensionOf(IURI* uri) {
    String extension = m_context ? m_context->stripTempSuffix(uri) : (uri ? uri->getExtension() : String(u""));
    if (extension->isNull())
        return String(u"");
    if (extension->startsWith(u"."))
        return String(extension->slice(1, extension->getLength()));
    return extension;
}

bool CPluginHandler::listsExtension(size_t index, int32_t type, const String& extension) {
    IKMXPlugin* listing = m_listingPlugins[index];
    if (!listing)
        return false;
    P<IPluginExtensions> listed = listing->getValidExtensions(type);
    if (!listed)
        return false;
    const int32_t count = listed->getCount();
    for (int32_t i = 0; i < count; ++i)
        if (hostText(listed->getExtension(i))->equalsNoCase(extension))
            return true;
    return false;
}

void CPluginHandler::logFailure(const char* verb, IURI* uri, IKMXPlugin* plugin, const CException* failure) {
    if (!m_context)
        return;
    String uriText = uri ? uri->toString() : String(u"");
    String pluginName = hostText(plugin->getPluginName());
    if (failure) {
        if (m_plugins.size() >= kMaxLoggedPlugins)
            return;
        CStringFormat text(std::strcmp(verb, "create") == 0 ? u"tried to create %s with plugin %s.\nOpening failed: %s - %s"
                                                            : u"tried to open %s with plugin %s.\nOpening failed: %s - %s");
        text.pushString(uriText).pushString(pluginName).pushString(failure->getName()).pushString(failure->getMessage());
        log(2, text.getString());
    } else {
        CStringFormat text(u"tried to open %s with plugin %s.\nOpening failed: unknown exception");
        text.pushString(uriText).pushString(pluginName);
        log(2, text.getString());
    }
}

P<ISource> CPluginHandler::openSource(IURI* uri, int32_t type, const IKMXPlugin::SSourceParams* params) {
    tessel::CMutexLock lock(m_lock);
    const IKMXPlugin::SSourceParams local = copyRecord(params);
    if ((type & MEDIA_AUDIO_SOURCE) && (local.sampleRate == 0 || local.channelCount == 0 || local.bytesPerSample == 0))
        throw CKMXError(u"not all sourceparameter fields are valid for creating an audio source");
    const String extension = extensionOf(uri);

    const String preferred = m_context ? m_context->getPreferredPlugin(type, uri) : String(u"");
    const P<ISource> remembered =
        firstOfPreferred<ISource>(m_plugins, preferred, [&](IKMXPlugin* plugin) -> P<ISource> {
            P<ISource> source = plugin->tryCreateSource(uri, type, true, &local);
            if (!source)
                return nullptr;
            if (m_verifyOpen) {
                source->open();
                if (!source->isOpened())
                    return nullptr;
                if (!local.keepOpen)
                    source->close();
            }
            return source;
        });
    if (remembered)
        return remembered;

    return firstOfAll<ISource>(
        m_plugins.size(),
        [&](size_t i) -> P<ISource> {
            IKMXPlugin* plugin = m_plugins[i];
            if (!listsExtension(i, type, extension))
                return nullptr;
            const String name = hostText(plugin->getPluginName());
            CStringFormat trying(u"trying to open %s with plugin %s.");
            trying.pushString(uri ? uri->toString() : String(u"")).pushString(name);
            log(2, trying.getString());
            const bool probe = m_probeCombined && type != (MEDIA_AUDIO_SOURCE | MEDIA_VIDEO_SOURCE);
            P<ISource> source;
            if (probe) {
                IKMXPlugin::SSourceParams probeRecord = local;
                probeRecord.sampleRate = 44100;
                probeRecord.channelCount = 2;
                probeRecord.bytesPerSample = 2;
                source = plugin->tryCreateSource(uri, MEDIA_AUDIO_SOURCE | MEDIA_VIDEO_SOURCE, true, &probeRecord);
            } else {
                source = plugin->tryCreateSource(uri, type, true, &local);
            }
            if (!source)
                return nullptr;
            source->open();
            const bool opened = source->isOpened();
            if (opened && !local.keepOpen)
                source->close();
            if (m_context)
                m_context->setPreferredPlugin(type, uri, name);
            if (!opened)
                return nullptr;
            if (probe) {
                if (source->isOpened())
                    source->close();
                source = plugin->tryCreateSource(uri, type, true, &local);
                if (!source)
                    return nullptr;
                source->open();
                if (!local.keepOpen)
                    source->close();
            }
            return source;
        },
        [&](size_t i, const CException* failure) { logFailure("open", uri, m_plugins[i], failure); });
}

P<IFormat> CPluginHandler::createFormat(IURI* uri, int32_t type, const IKMXPlugin::SFormatParams* params) {
    tessel::CMutexLock lock(m_lock);
    const IKMXPlugin::SFormatParams local = copyRecord(params);
    const String extension = extensionOf(uri);

    const String preferred = m_context ? m_context->getPreferredPlugin(type, uri) : String(u"");
    if (P<IFormat> format = firstOfPreferred<IFormat>(m_plugins, preferred, [&](IKMXPlugin* plugin) {
            return plugin->tryCreateFormat(uri, type, true, &local);
        }))
        return format;

    return firstOfAll<IFormat>(
        m_plugins.size(),
        [&](size_t i) -> P<IFormat> {
            IKMXPlugin* plugin = m_plugins[i];
            if (!listsExtension(i, type, extension))
                return nullptr;
            {
                P<IFormat> trial = plugin->tryCreateFormat(uri, type, false, &local);
                if (!trial)
                    return nullptr;
                if (trial->isOpened())
                    trial->close();
            }
            P<IFormat> format = plugin->tryCreateFormat(uri, type, true, &local);
            if (!format)
                return nullptr;
            if (m_context)
                m_context->setPreferredPlugin(type, uri, hostText(plugin->getPluginName()));
            return format;
        },
        [&](size_t i, const CException* failure) { logFailure("create", uri, m_plugins[i], failure); });
}

P<tessel::IBase> CPluginHandler::createMuxer(IURI* uri, const IKMXPlugin::SMuxerParams* params) {
    tessel::CMutexLock lock(m_lock);
    const IKMXPlugin::SMuxerParams local = copyRecord(params);
    const String extension = extensionOf(uri);

    const String preferred = m_context ? m_context->getPreferredPlugin(MEDIA_MUXER, uri) : String(u"");
    if (P<tessel::IBase> muxer = firstOfPreferred<tessel::IBase>(
            m_plugins, preferred, [&](IKMXPlugin* plugin) { return plugin->tryCreateMuxer(uri, &local); }))
        return muxer;

    return firstOfAll<tessel::IBase>(
        m_plugins.size(),
        [&](size_t i) -> P<tessel::IBase> {
            IKMXPlugin* plugin = m_plugins[i];
            if (!listsExtension(i, MEDIA_MUXER, extension))
                return nullptr;
            P<tessel::IBase> muxer = plugin->tryCreateMuxer(uri, &local);
            if (!muxer)
                return nullptr;
            if (m_context)
                m_context->setPreferredPlugin(MEDIA_MUXER, uri, hostText(plugin->getPluginName()));
            return muxer;
        },
        [&](size_t i, const CException* failure) { logFailure("create", uri, m_plugins[i], failure); });
}

P<ISource> CPluginHandler::openSource(IURI* uri, const IKMXPlugin::SSourceParams* params) {
    return openSource(uri, MEDIA_AUDIO_SOURCE | MEDIA_VIDEO_SOURCE, params);
}

P<IVideoSource> CPluginHandler::openVideoSource(IURI* uri, const IKMXPlugin::SSourceParams* params) {
    P<IVideoSource> source = castResult<IVideoSource>(openSource(uri, MEDIA_VIDEO_SOURCE, params));
    if (source && params)
        source->setPictureOption(copyRecord(params).pictureOption);
    return source;
}

P<IAudioSource> CPluginHandler::openAudioSource(IURI* uri, const IKMXPlugin::SSourceParams* params) {
    return castResult<IAudioSource>(openSource(uri, MEDIA_AUDIO_SOURCE, params));
}

P<IAudioSource> CPluginHandler::openAudioSource(IURI* uri, int32_t sampleRate, int32_t channels,
                                                int32_t bytesPerSample, bool keepOpen) {
    IKMXPlugin::SSourceParams params;
    std::memset(&params, 0, sizeof params);
    params.size = uint32_t(sizeof params);
    params.sampleRate = sampleRate;
    params.channelCount = channels;
    params.bytesPerSample = bytesPerSample;
    params.keepOpen = keepOpen ? 1 : 0;
    return openAudioSource(uri, &params);
}

P<IFormat> CPluginHandler::createFormat(IURI* uri, const IKMXPlugin::SFormatParams* params) {
    return createFormat(uri, MEDIA_AUDIO_FORMAT | MEDIA_VIDEO_FORMAT, params);
}

P<IVideoFormat> CPluginHandler::createVideoFormat(IURI* uri, const IKMXPlugin::SFormatParams* params) {
    return castResult<IVideoFormat>(createFormat(uri, MEDIA_VIDEO_FORMAT, params));
}

P<IAudioFormat> CPluginHandler::createAudioFormat(IURI* uri, const IKMXPlugin::SFormatParams* params) {
    return castResult<IAudioFormat>(createFormat(uri, MEDIA_AUDIO_FORMAT, params));
}

P<IAudioFormat> CPluginHandler::createAudioFormat(IURI* uri, int32_t sampleRate, int32_t channels,
                                                  int32_t bytesPerSample) {
    IKMXPlugin::SFormatParams params;
    std::memset(&params, 0, sizeof params);
    params.size = uint32_t(sizeof params);
    params.sampleRate = sampleRate;
    params.channelCount = channels;
    params.bytesPerSample = bytesPerSample;
    return createAudioFormat(uri, &params);
}

P<IPluginExtensions> CPluginHandler::getExtensions(int32_t type) {
    P<CPluginExtensions> extensions = tessel::make<CPluginExtensions>();
    if (type & MEDIA_PICTURE) {
        for (const char16_t* picture : {u"bmp", u"jpg", u"png", u"tiff"})
            extensions->add(String(picture));
        return extensions;
    }
    for (const P<IKMXPlugin>& listing : m_listingPlugins) {
        if (!listing)
            continue;
        P<IPluginExtensions> listed = listing->getValidExtensions(type);
        if (!listed)
            continue;
        const int32_t count = listed->getCount();
        for (int32_t i = 0; i < count; ++i)
            extensions->add(hostText(listed->getExtension(i)));
    }
    return extensions;
}

P<tessel::IMemoryBlock> CPluginHandler::getPictureAt(IURI* uri, double seconds, int32_t* width, int32_t* height) {
    P<IVideoSource> source = openVideoSource(uri, nullptr);
    if (!source)
        return nullptr;
    double time = seconds;
    if (time > source->getDuration())
        time = source->getDuration() - 1.0;
    if (time < 0)
        time = 0;
    if (time > 0)
        source->skipToTime(time);
    P<IKMXPicture> picture = source->getNextPicture();
    if (!picture)
        return nullptr;
    if (width)
        *width = picture->getWidth();
    if (height)
        *height = picture->getHeight();
    return picture->getPixels(0, 0, source->getWidth(), source->getHeight());
}

bool CPluginHandler::isBoxed() {
    return m_boxed;
}

int32_t CPluginHandler::getPluginCount() {
    return int32_t(m_plugins.size());
}

P<IKMXPlugin> CPluginHandler::getPlugin(int32_t index) {
    return m_plugins[size_t(index)];
}

void CPluginHandler::setVerifyOpen(bool on) {
    m_verifyOpen = on;
}

bool CPluginHandler::isVerifyOpen() {
    return m_verifyOpen;
}

void CPluginHandler::setProbeCombined(bool on) {
    m_probeCombined = on;
}

bool CPluginHandler::isProbeCombined() {
    return m_probeCombined;
}

} // namespace kmx2::common
