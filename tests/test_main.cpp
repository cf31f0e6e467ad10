// Every test binary starts here. Tests run headless, never wait on a message
// box and keep to their own home folders below the build tree, whether ctest
// or a developer starts them. The software GL driver runs no threads of its
// own (workers, the shader cache's writer), which the leak checker's tracer
// can trip over at exit, as it can over threads' dynamic TLS blocks.

#include <cstdlib>

#include <gmock/gmock.h>

// Memory that libraries below us keep until exit is listed in this file.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" NORV_LSAN_SUPPRESSIONS;
}

extern "C" const char* __asan_default_options()
{
    return NORV_ASAN_OPTIONS;
}

int main(int argc, char** argv)
{
    const struct {
        const char* name;
        const char* value;
    } environment[] = {
        {"HOME", NORV_TEST_HOME},
        {"XDG_DATA_HOME", NORV_TEST_HOME "/data"},
        {"XDG_CONFIG_HOME", NORV_TEST_HOME "/config"},
        {"SDL_VIDEODRIVER", "offscreen"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"NORV_MESSAGEBOX", "no"},
        {"LP_NUM_THREADS", "0"},
        {"MESA_SHADER_CACHE_DISABLE", "true"},
    };
    for (const auto& [name, value] : environment)
        setenv(name, value, 1);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
