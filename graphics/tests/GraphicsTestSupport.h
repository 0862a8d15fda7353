#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

// Colours print as their values in failures.
inline void PrintTo(const wxColour& colour, std::ostream* out) {
    *out << colour.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

namespace graphicstest {

// A private folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "graphics-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Runs a program with its arguments and gives its exit status and standard output.
inline int runTool(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    close(pipeEnds[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool haveTool(const char* path) {
    return access(path, X_OK) == 0;
}

// The user's locale switched for the test through the environment; the locales are
// made with localedef where the system lacks them.
class UserLocale {
public:
    explicit UserLocale(const std::string& name) {
        const std::string base = name.substr(0, name.find('.'));
        locale_t probe = newlocale(LC_ALL_MASK, name.c_str(), locale_t(0));
        if (!probe) {
            if (runTool({"localedef", "-i", base, "-f", "UTF-8", m_folder.file(name)}) > 1)
                return;
            setenv("LOCPATH", m_folder.path().c_str(), 1);
            m_ownPath = true;
#if defined(__SANITIZE_ADDRESS__)
            // glibc keeps its copy of the locale path for the rest of the process.
            __lsan_disable();
#endif
            probe = newlocale(LC_ALL_MASK, name.c_str(), locale_t(0));
#if defined(__SANITIZE_ADDRESS__)
            __lsan_enable();
#endif
        }
        if (!probe)
            return;
        freelocale(probe);
        if (const char* old = getenv("LC_ALL"))
            m_oldAll = old;
        setenv("LC_ALL", name.c_str(), 1);
        m_ok = true;
    }
    ~UserLocale() {
        if (m_ok) {
            if (m_oldAll.empty())
                unsetenv("LC_ALL");
            else
                setenv("LC_ALL", m_oldAll.c_str(), 1);
        }
        if (m_ownPath)
            unsetenv("LOCPATH");
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;
    bool ok() const { return m_ok; }

private:
    TempFolder m_folder;
    bool m_ok = false;
    bool m_ownPath = false;
    std::string m_oldAll;
};

#define REQUIRE_LOCALE(locale)                                                                                         \
    if (!(locale).ok())                                                                                                \
    GTEST_SKIP() << "the locale cannot be had here"

// A bitmap cleared to one colour: wxGTK leaves new bitmaps uninitialised.
inline wxBitmap clearedBitmap(int width, int height, const wxColour& colour = *wxBLACK) {
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

inline wxColour pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

} // namespace graphicstest
