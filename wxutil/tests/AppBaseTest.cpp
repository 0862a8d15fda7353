#include "wxutil/CAppBase.h"

#include "tessel/CObject.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

using namespace wxutil;

namespace {

class Counter {
public:
    int calls = 0;
    void onCommand(wxCommandEvent&) { ++calls; }
};

class RecordingTask : public tessel::CObject, public virtual IMainThreadTask {
public:
    std::atomic<int> runs{0};
    std::thread::id thread;
    wxObject* origin = nullptr;
    void run(wxEvent&, wxObject* from) override {
        ++runs;
        thread = std::this_thread::get_id();
        origin = from;
    }
};

// Standard error as written while the object lives.
class CapturedStderr {
public:
    CapturedStderr() {
        std::fflush(stderr);
        m_saved = dup(2);
        char pattern[] = "/tmp/wxutil-stderr-XXXXXX";
        m_file = mkstemp(pattern);
        unlink(pattern);
        dup2(m_file, 2);
    }
    std::string text() {
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        std::string result;
        char buffer[4096];
        lseek(m_file, 0, SEEK_SET);
        for (ssize_t n; (n = read(m_file, buffer, sizeof buffer)) > 0;)
            result.append(buffer, size_t(n));
        close(m_file);
        return result;
    }

private:
    int m_saved = -1;
    int m_file = -1;
};

} // namespace

TEST(AppBase, TraitsGiveTheSystemsLogRendererAndPaths) {
    wxAppTraits* traits = wxTheApp->GetTraits();
    ASSERT_NE(dynamic_cast<CAppTraits*>(traits), nullptr);
    std::unique_ptr<wxLog> log(traits->CreateLogTarget());
    EXPECT_NE(dynamic_cast<CwxLog*>(log.get()), nullptr);
    std::unique_ptr<wxRendererNative> renderer(traits->CreateRenderer());
    EXPECT_NE(dynamic_cast<CwxRenderer*>(renderer.get()), nullptr);
    EXPECT_NE(dynamic_cast<CStandardPaths*>(&traits->GetStandardPaths()), nullptr);
}

TEST(AppBase, LogMessagesReachTheDebugOutputWithOneLineEnd) {
    CwxLog* log = new CwxLog;
    wxLog* previous = wxLog::SetActiveTarget(log);
    CapturedStderr captured;
    wxLogMessage("first message");
    wxLogWarning("second\n");
    wxLog::FlushActive();
    const std::string text = captured.text();
    wxLog::SetActiveTarget(previous);
    delete log;
    EXPECT_NE(text.find("first message\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("first message\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("second\n"), std::string::npos) << text;
}

TEST(AppBase, SplitterSashIsAFlatRectangle) {
    wxBitmap bitmap(40, 30, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    CwxRenderer renderer;
    renderer.DrawSplitterSash(nullptr, dc, wxSize(40, 30), 10, wxVERTICAL);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    EXPECT_EQ(image.GetRed(12, 15), face.Red());
    EXPECT_EQ(image.GetRed(9, 15), 0);
    EXPECT_EQ(image.GetRed(15, 15), 0);
}

TEST(AppBase, ConnectionsDeliverAndDisconnect) {
    Counter counter;
    wxEvtHandler source;
    tessel::P<IEventConnection> connection =
        connectEvent(&source, &counter, &Counter::onCommand, wxEVT_BUTTON, 5, 7);
    EXPECT_TRUE(connection->isConnected());
    wxCommandEvent inside(wxEVT_BUTTON, 6);
    source.ProcessEvent(inside);
    wxCommandEvent outside(wxEVT_BUTTON, 8);
    source.ProcessEvent(outside);
    EXPECT_EQ(counter.calls, 1);
    connection->disconnect();
    EXPECT_FALSE(connection->isConnected());
    source.ProcessEvent(inside);
    EXPECT_EQ(counter.calls, 1);
    connection->disconnect(); // twice does nothing
}

TEST(AppBase, ConnectionOutlivingItsSourceWindowNeverDisconnects) {
    Counter counter;
    tessel::P<IEventConnection> connection;
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "source");
        connection = connectEvent(frame, &counter, &Counter::onCommand, wxEVT_BUTTON);
        wxCommandEvent event(wxEVT_BUTTON, 1);
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(counter.calls, 1);
        delete frame; // takes the binding with it
    }
    EXPECT_FALSE(connection->isConnected());
    connection->disconnect(); // under ASan: no use of the dead window
    connection = nullptr;
}

TEST(AppBase, WorkerTasksRunOnceOnTheUiThread) {
    auto* app = dynamic_cast<CAppBase*>(wxTheApp);
    ASSERT_NE(app, nullptr);
    tessel::P<RecordingTask> task = tessel::make<RecordingTask>();
    std::thread worker([&] {
        tessel::P<RecordingTask> own = task;
        app->runOnMainThread(own);
    });
    worker.join();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (task->runs == 0 && std::chrono::steady_clock::now() < deadline) {
        app->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    app->ProcessPendingEvents();
    EXPECT_EQ(task->runs, 1);
    EXPECT_EQ(task->thread, std::this_thread::get_id());

    // An event without a task does nothing; a cloned event keeps its own reference.
    CRunOnMainThreadEvent empty;
    app->ProcessEvent(empty);
    std::unique_ptr<wxEvent> copy;
    {
        CRunOnMainThreadEvent original(task);
        copy.reset(original.Clone());
    }
    EXPECT_EQ(static_cast<CRunOnMainThreadEvent*>(copy.get())->getTask().get(), task.get());
    EXPECT_STREQ(wxString(copy->GetClassInfo()->GetClassName()).utf8_str(), "wxutil::CRunOnMainThreadEvent");
}

TEST(AppBase, ToolsGetShortcutLabelsAndGreyDisabledBitmaps) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tools");
    wxToolBar* toolbar = frame->CreateToolBar();
    toolbar->SetToolBitmapSize(wxSize(16, 16));
    wxImage red(32, 32);
    red.SetRGB(wxRect(0, 0, 32, 32), 255, 0, 0);
    wxToolBarToolBase* tool = addTool(toolbar, 100, "Save", wxBitmap(red), wxNullBitmap, "Ctrl+S");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetLabel(), "Save\tCtrl+S");
    EXPECT_EQ(tool->GetShortHelp(), "Save");
    EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(16, 16));
    const wxImage grey = tool->GetDisabledBitmap().ConvertToImage();
    ASSERT_TRUE(grey.IsOk());
    EXPECT_EQ(grey.GetSize(), wxSize(16, 16));
    EXPECT_EQ(grey.GetRed(8, 8), grey.GetGreen(8, 8));
    EXPECT_EQ(grey.GetGreen(8, 8), grey.GetBlue(8, 8));
    wxToolBarToolBase* plain = addTool(toolbar, 101, "Open", wxBitmap(red), wxNullBitmap, "");
    EXPECT_EQ(plain->GetLabel(), "Open");
    EXPECT_EQ(addTool(nullptr, 1, "x", wxNullBitmap, wxNullBitmap, ""), nullptr);
    frame->Destroy();
}
