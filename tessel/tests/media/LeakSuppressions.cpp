// ALSA's plug-in modules, loaded while PortAudio starts, keep allocations of their own
// until the process ends. Their stacks are only whole with the slow unwinder.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libasound.so\nleak:libportaudio.so\n";
}

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
