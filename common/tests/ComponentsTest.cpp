#include "common/components/wx/CNumericTextCtrl.h"
#include "common/components/wx/CTrackingToolTip.h"
#include "common/components/wx/encodeStreamBase64.h"
#include "common/dialog/wx/CFileDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/mstream.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace common::components::wx;
using namespace common::dialog::wx;

TEST(FileDialog, WildcardsFromFilters) {
    tessel::P<CFileDialogFilter> images = tessel::make<CFileDialogFilter>("Images", "*.png");
    images->addPattern("*.jpg");
    EXPECT_EQ(images->toWildcard(), "Images|*.png;*.jpg");
    EXPECT_EQ(tessel::make<CFileDialogFilter>("Nothing")->toWildcard(), "Nothing|");
    CFileDialog dialog(nullptr, "Open", wxFD_OPEN);
    dialog.addFilter(images);
    dialog.addFilter(tessel::make<CFileDialogFilter>("All", "*.*"));
    EXPECT_EQ(dialog.makeWildcard(), "Images|*.png;*.jpg|All|*.*");
}

TEST(NumericTextCtrl, KeyDecisions) {
    struct Case {
        const char* what;
        int key;
        bool shift;
        bool control;
        const char* text;
        long from, to, at;
        bool integerOnly;
        bool passOn;
        bool bell;
    } cases[] = {
        {"minus below zero refused", '-', false, false, "5", 0, 0, 0, false, false, true},
        {"5 into 99 refused", '5', false, false, "99", 2, 2, 2, false, false, true},
        {"5 over selected 99", '5', false, false, "99", 0, 2, 2, false, true, false},
        {"5 into 9", '5', false, false, "9", 1, 1, 1, false, true, false},
        {"dot in integer mode", '.', false, false, "9", 1, 1, 1, true, false, true},
        {"dot in double mode", '.', false, false, "9", 1, 1, 1, false, true, false},
        {"shifted digit", '5', true, false, "", 0, 0, 0, false, false, true},
        {"numpad digit", WXK_NUMPAD7, false, false, "1", 1, 1, 1, false, true, false},
        {"letter", 'A', false, false, "", 0, 0, 0, false, false, true},
        {"control held", 'A', false, true, "", 0, 0, 0, false, false, false},
        {"backspace", WXK_BACK, false, false, "1", 1, 1, 1, false, true, false},
        {"left", WXK_LEFT, false, false, "1", 1, 1, 1, false, true, false},
        {"comma in double mode", ',', false, false, "1", 1, 1, 1, false, false, false},
        {"comma in integer mode", ',', false, false, "1", 1, 1, 1, true, false, false},
        {"insertion past the end appends", '1', false, false, "10", 0, 0, 7, false, false, true},
    };
    for (const Case& c : cases) {
        const SNumericKeyDecision d = decideNumericKey(c.key, c.shift, c.control, wxUniChar(c.key), c.text, c.from,
                                                       c.to, c.at, 0, 100, c.integerOnly, true);
        EXPECT_EQ(d.passOn, c.passOn) << c.what;
        EXPECT_EQ(d.bell, c.bell) << c.what;
    }
    EXPECT_EQ(decideNumericKey(',', false, false, ',', "1", 1, 1, 1, 0, 100, false, true).writeNow, ".");
    // Negative ranges take a minus; no bell when it is off.
    EXPECT_TRUE(decideNumericKey('-', false, false, '-', "", 0, 0, 0, -10, 10, false, true).passOn);
    EXPECT_FALSE(decideNumericKey('A', false, false, 'A', "", 0, 0, 0, 0, 1, false, false).bell);
}

TEST(NumericTextCtrl, NormalisesProgramTextsAndRefusesKeys) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "numbers");
    auto* control = new CNumericTextCtrl(frame, wxID_ANY);
    control->SetValue("abc");
    EXPECT_EQ(control->GetValue(), "0");
    control->SetValue("1.50");
    EXPECT_EQ(control->GetValue(), "1.5");
    control->ChangeValue("2.5e3x");
    EXPECT_EQ(control->GetValue(), "2500");
    control->SetValue("1e999");
    EXPECT_EQ(control->GetValue(), "0.0");
    control->setValueDouble(0.125);
    EXPECT_DOUBLE_EQ(control->getValueDouble(), 0.125);
    control->setIntegerOnly(true);
    control->SetValue("12.7");
    EXPECT_EQ(control->GetValue(), "12");
    control->SetValue("99999999999");
    EXPECT_EQ(control->GetValue(), "2147483647");
    control->SetValue("-99999999999999999999999");
    EXPECT_EQ(control->GetValue(), "-2147483648");

    control->setIntegerOnly(false);
    control->setRange(100, 0);
    control->setBellOnError(false);
    control->SetValue("99");
    control->SetInsertionPointEnd();
    wxKeyEvent five(wxEVT_KEY_DOWN);
    five.m_keyCode = '5';
    five.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(five);
    EXPECT_FALSE(five.GetSkipped()); // refused: the control does not insert it
    control->SetSelection(0, 2);
    wxKeyEvent again(wxEVT_KEY_DOWN);
    again.m_keyCode = '5';
    control->GetEventHandler()->ProcessEvent(again);
    EXPECT_TRUE(again.GetSkipped());

    // The layout loader finds the class by its name.
    wxObject* made = wxCreateDynamicObject("common::components::wx::CNumericTextCtrl");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CNumericTextCtrl*>(made), nullptr);
    delete made;
    frame->Destroy();
}

TEST(TrackingToolTip, FollowsTheMouseAndHidesOnLeave) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tips", wxPoint(50, 50), wxSize(300, 200));
    frame->Show();
    tessel::P<CTrackingToolTip> tip = tessel::make<CTrackingToolTip>(frame);
    auto move = [&](int x, int y) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(wxPoint(x, y));
        frame->GetEventHandler()->ProcessEvent(motion);
    };
    move(5, 5);
    EXPECT_FALSE(tip->isTracking()); // no text yet
    tip->setText("Hello");
    move(20, 30);
    EXPECT_TRUE(tip->isTracking());
    ASSERT_NE(tip->getTipWindow(), nullptr);
    EXPECT_TRUE(tip->getTipWindow()->IsShown());
    const wxPoint screen = frame->ClientToScreen(wxPoint(20, 30));
    const int dpi = frame->GetDPI().y > 0 ? frame->GetDPI().y : 96;
    EXPECT_EQ(tip->getTipWindow()->GetPosition(), wxPoint(screen.x + 10 * dpi / 96, screen.y - 20 * dpi / 96));
    // The same point again does not place the tip again.
    tip->getTipWindow()->Move(1, 1);
    move(20, 30);
    EXPECT_EQ(tip->getTipWindow()->GetPosition(), wxPoint(1, 1));
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    frame->GetEventHandler()->ProcessEvent(leave);
    EXPECT_FALSE(tip->isTracking());
    EXPECT_FALSE(tip->getTipWindow()->IsShown());
    move(40, 40);
    EXPECT_TRUE(tip->isTracking());
    tip->setText("");
    EXPECT_FALSE(tip->isTracking());
    delete frame;
    EXPECT_EQ(tip->getTipWindow(), nullptr); // went with its owner
    tip->setText("after");
    tip = nullptr; // outlives its owner without harm
}

TEST(Base64, UnpaddedAndAsCoreutilsWritesIt) {
    struct Case {
        std::string bytes;
        const char* text;
    } cases[] = {{"", ""}, {"a", "YQ"}, {"ab", "YWI"}, {"abc", "YWJj"}, {"abcd", "YWJjZA"}, {"abcde", "YWJjZGU"}};
    for (const Case& c : cases) {
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        wxString out = "stale";
        encodeStreamBase64(stream, out);
        EXPECT_EQ(out, c.text);
    }
    std::string binary;
    for (int i = 0; i < 1000; ++i)
        binary += char((i * 37 + 11) & 0xff);
    wxMemoryInputStream stream(binary.data(), binary.size());
    wxString ours;
    encodeStreamBase64(stream, ours);
    EXPECT_EQ(ours.length(), (binary.size() * 8 + 5) / 6);
    if (std::system("base64 --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "coreutils base64 missing";
    const std::string path = testing::TempDir() + "common_b64.bin";
    std::ofstream(path, std::ios::binary) << binary;
    FILE* pipe = popen(("base64 -w0 " + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string theirs;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        theirs.append(buffer, n);
    pclose(pipe);
    while (!theirs.empty() && (theirs.back() == '=' || theirs.back() == '\n'))
        theirs.pop_back();
    EXPECT_EQ(ours.ToStdString(), theirs);
}
