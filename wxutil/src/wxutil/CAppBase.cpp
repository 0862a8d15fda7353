#include "wxutil/CAppBase.h"

#include "tessel/win32/debugOutput.h"
#include "wxutil/bitmaps.h"
#include "wxutil/wxStrings.h"

#include <wx/dc.h>
#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxutil::CRunOnMainThreadEvent, wxThreadEvent);

namespace wxutil {

const wxEventType EVT_RUN_ON_MAIN_THREAD = wxNewEventType();

namespace {

void writeLine(const wxString& message) {
    const std::u16string text = toU16(message + "\n");
    tessel::win32::writeDebugOutput(text.c_str());
}

wxBitmap fitted(const wxBitmap& bitmap, const wxSize& size, const wxColour& background) {
    wxBitmap result = bitmap;
    if (result.GetSize() != size && size.x > 0 && size.y > 0) {
        wxImage image = result.ConvertToImage();
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
        result = wxBitmap(image);
    }
    if (result.HasAlpha()) {
        wxBitmap flat;
        flattenBitmap(flat, result, background);
        result = flat;
    }
    return result;
}

} // namespace

// ---- logs, renderer, traits ----

void CwxLog::DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) { writeLine(message); }
void CwxLog::DoLogTextAtLevel(wxLogLevel, const wxString& message) { writeLine(message); }
void CwxLog::DoLogText(const wxString& message) { writeLine(message); }

CwxRenderer::CwxRenderer()
    : wxDelegateRendererNative(wxRendererNative::Get()),
      m_sashColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)) {}

void CwxRenderer::DrawSplitterSash(wxWindow* window, wxDC& dc, const wxSize& size, wxCoord position,
                                   wxOrientation orient, int) {
    (void)window;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_sashColour, wxBRUSHSTYLE_SOLID));
    if (orient == wxVERTICAL)
        dc.DrawRectangle(position, 0, SASH_WIDTH, size.y);
    else
        dc.DrawRectangle(0, position, size.x, SASH_WIDTH);
}

wxLog* CAppTraits::CreateLogTarget() { return new CwxLog; }
wxRendererNative* CAppTraits::CreateRenderer() { return new CwxRenderer; }
wxStandardPaths& CAppTraits::GetStandardPaths() { return m_paths; }

// ---- event connections ----

CWXEventConnection::CWXEventConnection(wxEvtHandler* source, CEventHandlerWXAdapterBase* adapter, wxEventType type,
                                       int firstId, int lastId)
    : m_signal(new CSignalDelete(&m_deleted)), m_source(source), m_adapter(adapter), m_type(type),
      m_firstId(firstId), m_lastId(lastId) {
    m_source->Connect(m_firstId, m_lastId, m_type, wxEventHandler(CEventHandlerWXAdapterBase::onEvent), m_signal,
                      m_adapter);
    m_connected = true;
}

CWXEventConnection::~CWXEventConnection() { disconnect(); }

bool CWXEventConnection::isConnected() { return m_connected && !m_deleted; }

void CWXEventConnection::disconnect() {
    if (!m_connected)
        return;
    // A source that died took the binding and the marker with it.
    if (!m_deleted)
        m_source->Disconnect(m_firstId, m_lastId, m_type, wxEventHandler(CEventHandlerWXAdapterBase::onEvent),
                             m_signal, m_adapter);
    delete m_adapter;
    m_adapter = nullptr;
    m_connected = false;
}

// ---- posted tasks ----

CRunOnMainThreadEvent::CRunOnMainThreadEvent(IMainThreadTask* task)
    : wxThreadEvent(EVT_RUN_ON_MAIN_THREAD), m_task(task) {}

CRunOnMainThreadEvent::CRunOnMainThreadEvent(const CRunOnMainThreadEvent& other)
    : wxThreadEvent(other), m_task(other.m_task) {}

// ---- application base ----

CAppBase::CAppBase() = default;

CAppBase::~CAppBase() {
    for (auto& connection : m_connections)
        connection->disconnect();
}

wxAppTraits* CAppBase::CreateTraits() { return new CAppTraits; }

bool CAppBase::initApp() {
    if (!OnInit())
        return false;
    connect(this, this, &CAppBase::onRunOnMainThread, EVT_RUN_ON_MAIN_THREAD, wxID_ANY, wxID_ANY);
    return true;
}

void CAppBase::runOnMainThread(IMainThreadTask* task) { QueueEvent(new CRunOnMainThreadEvent(task)); }

void CAppBase::onRunOnMainThread(CRunOnMainThreadEvent& event) {
    if (tessel::P<IMainThreadTask> task = event.getTask())
        task->run(event, event.GetEventObject());
}

// ---- toolbar ----

wxToolBarToolBase* addTool(wxToolBar* toolbar, int id, const wxString& label, const wxBitmap& normal,
                           const wxBitmap& disabled, const wxString& shortcut, wxItemKind kind) {
    if (!toolbar)
        return nullptr;
    const wxString toolLabel = shortcut.empty() ? label : label + "\t" + shortcut;
    const wxSize size = toolbar->GetToolBitmapSize();
    const wxColour background = toolbar->GetBackgroundColour();
    wxBitmap normalBitmap = normal.IsOk() ? fitted(normal, size, background) : wxNullBitmap;
    wxBitmap disabledBitmap;
    if (disabled.IsOk()) {
        disabledBitmap = fitted(disabled, size, background);
    } else if (normal.IsOk()) {
        wxImage grey = normal.ConvertToImage().ConvertToGreyscale();
        if (grey.GetSize() != size && size.x > 0 && size.y > 0)
            grey.Rescale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
        wxBitmap greyBitmap(grey);
        if (greyBitmap.HasAlpha())
            flattenBitmap(disabledBitmap, greyBitmap, background);
        else
            disabledBitmap = greyBitmap;
    }
    return toolbar->AddTool(id, toolLabel, normalBitmap, disabledBitmap, kind, label, wxString());
}

} // namespace wxutil
