#pragma once

#include "tessel/CObject.h"
#include "tessel/IBase.h"
#include "tessel/P.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/log.h>
#include <wx/renderer.h>
#include <wx/stdpaths.h>
#include <wx/toolbar.h>

#include <vector>

namespace wxutil {

class CStandardPaths : public wxStandardPaths {
public:
    CStandardPaths() = default;
};

// Writes every wx log message, with one line end, to the debug output (standard error).
class CwxLog : public wxLog {
public:
    void Flush() override {}

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override;
    void DoLogText(const wxString& message) override;
};

// The platform renderer with flat splitter sashes.
class CwxRenderer : public wxDelegateRendererNative {
public:
    CwxRenderer();
    void DrawSplitterSash(wxWindow* window, wxDC& dc, const wxSize& size, wxCoord position, wxOrientation orient,
                          int flags = 0) override;

    static constexpr int SASH_WIDTH = 5;

private:
    wxColour m_sashColour;
};

class CAppTraits : public wxGUIAppTraits {
public:
    wxLog* CreateLogTarget() override;
    wxRendererNative* CreateRenderer() override;
    wxStandardPaths& GetStandardPaths() override;

private:
    CStandardPaths m_paths;
};

// An event binding that ends itself; it knows when wx dropped the binding with its source.
class IEventConnection : public virtual tessel::IBase {
public:
    virtual bool isConnected() = 0;
    virtual void disconnect() = 0;
};

class CEventHandlerWXAdapterBase : public wxEvtHandler {
public:
    virtual void dispatch(wxEvent& event) = 0;
    // wx's entry point; `this` is the adapter, the event sink.
    void onEvent(wxEvent& event) { dispatch(event); }
};

template <class Target, class Method, class Event, class Base = CEventHandlerWXAdapterBase>
class TEventHandlerAdapter : public Base {
public:
    TEventHandlerAdapter(Target* target, Method method) : m_target(target), m_method(method) {}
    void dispatch(wxEvent& event) override { (m_target->*m_method)(static_cast<Event&>(event)); }

private:
    Target* m_target;
    Method m_method;
};

class CWXEventConnection : public tessel::CObject, public virtual IEventConnection {
public:
    // Deleted by wx with the binding; tells its connection so.
    class CSignalDelete : public wxObject {
    public:
        explicit CSignalDelete(bool* deleted) : m_deleted(deleted) {}
        ~CSignalDelete() override { *m_deleted = true; }

    private:
        bool* m_deleted;
    };

    // Takes over the adapter.
    CWXEventConnection(wxEvtHandler* source, CEventHandlerWXAdapterBase* adapter, wxEventType type, int firstId,
                       int lastId);
    ~CWXEventConnection() override;

    bool isConnected() override;
    void disconnect() override;

private:
    CSignalDelete* m_signal;
    bool m_deleted = false;
    wxEvtHandler* m_source;
    CEventHandlerWXAdapterBase* m_adapter;
    wxEventType m_type;
    int m_firstId;
    int m_lastId;
    bool m_connected = false;
};

template <class Target, class Event>
tessel::P<IEventConnection> connectEvent(wxEvtHandler* source, Target* target, void (Target::*method)(Event&),
                                         wxEventType type, int firstId = wxID_ANY, int lastId = wxID_ANY) {
    auto* adapter = new TEventHandlerAdapter<Target, void (Target::*)(Event&), Event>(target, method);
    return tessel::make<CWXEventConnection>(source, adapter, type, firstId, lastId);
}

// Work that a worker thread hands to the UI thread.
class IMainThreadTask : public virtual tessel::IBase {
public:
    virtual void run(wxEvent& event, wxObject* origin) = 0;
};

class CRunOnMainThreadEvent : public wxThreadEvent {
public:
    explicit CRunOnMainThreadEvent(IMainThreadTask* task = nullptr);
    CRunOnMainThreadEvent(const CRunOnMainThreadEvent& other);
    wxEvent* Clone() const override { return new CRunOnMainThreadEvent(*this); }
    tessel::P<IMainThreadTask> getTask() const { return m_task; }

private:
    tessel::P<IMainThreadTask> m_task;
    wxDECLARE_DYNAMIC_CLASS(CRunOnMainThreadEvent);
};

extern const wxEventType EVT_RUN_ON_MAIN_THREAD;

// The common base of the system's wx applications: its traits, its event connections and
// the running of posted tasks.
class CAppBase : public wxApp {
public:
    CAppBase();
    ~CAppBase() override;

    wxAppTraits* CreateTraits() override;
    bool CallOnInit() override { return initApp(); }
    // OnInit, then the handler of posted tasks.
    bool initApp();

    template <class Target, class Event>
    tessel::P<IEventConnection> connect(wxEvtHandler* source, Target* target, void (Target::*method)(Event&),
                                        wxEventType type, int firstId = wxID_ANY, int lastId = wxID_ANY) {
        tessel::P<IEventConnection> connection = connectEvent(source, target, method, type, firstId, lastId);
        m_connections.push_back(connection);
        return connection;
    }
    // Posts the task to the UI thread; any thread.
    void runOnMainThread(IMainThreadTask* task);

private:
    void onRunOnMainThread(CRunOnMainThreadEvent& event);

    std::vector<tessel::P<IEventConnection>> m_connections;
};

// Adds a tool whose bitmaps are fitted to the toolbar and flattened onto its background;
// without a disabled bitmap a grey one is made. Null for a null toolbar.
wxToolBarToolBase* addTool(wxToolBar* toolbar, int id, const wxString& label, const wxBitmap& normal,
                           const wxBitmap& disabled, const wxString& shortcut, wxItemKind kind = wxITEM_NORMAL);

} // namespace wxutil
