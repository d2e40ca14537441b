// Audio costs: one callback buffer under a heavy load, and decoding sounds
// through Sound::load against a bare decode loop over the same entries.
//
// Uses the game's pack (run/noxa.dat) when it holds the sound table, and the
// test fixtures otherwise. Prints results only.
#include "audio/sfx.h"
#include "audio/sfx_local.h"
#include "platform/asset_tables.h"
#include "platform/pack_writer.h"
#include "platform/system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

FILE* results = stdout;  // where measurements are printed

const size_t BUFFER_FRAMES = 1102;
const double BUFFER_MS = 1000.0 * BUFFER_FRAMES / 44100;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of this thread: unlike wall time, not inflated when other
// processes take the core away.
double thread_cpu_ms()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Entries for the decode comparison, and the name of a music to stream.
struct BenchPack {
    std::vector<std::string> sounds;
    std::string music;
    std::string temp_path;
};

BenchPack open_bench_pack()
{
    BenchPack pack;
    std::string game_pack = std::string(NOXA_RUN_DIR) + "/noxa.dat";
    if (access(game_pack.c_str(), R_OK) == 0) {
        try {
            open_pack(game_pack.c_str());
            bool complete = pack_has("lobby.ogg");
            for (size_t i = 0; i < SOUND_ROWS && complete; i++)
                complete = pack_has(sound_table[i]);
            if (complete) {
                printf("pack: %s (the game's %zu sounds)\n", game_pack.c_str(), SOUND_ROWS);
                pack.sounds.assign(sound_table, sound_table + SOUND_ROWS);
                pack.music = "lobby.ogg";
                return pack;
            }
            close_pack();
        } catch (const std::exception& e) {
            printf("game pack unusable: %s\n", e.what());
            close_pack();
        }
    }
    std::string fixtures = std::string(NOXA_TEST_FIXTURES) + "/audio/";
    pack.temp_path = "/tmp/noxa_bench_audio.dat";
    write_pack(pack.temp_path, { { "sound.ogg", fixtures + "sound.ogg" }, { "music.ogg", fixtures + "music.ogg" } });
    open_pack(pack.temp_path.c_str());
    printf("pack: test fixtures (sound.ogg and music.ogg)\n");
    for (int i = 0; i < 15; i++) {
        pack.sounds.push_back("sound.ogg");
        pack.sounds.push_back("music.ogg");
    }
    pack.music = "music.ogg";
    return pack;
}

// 10 looping musics and 30 long sounds at assorted pans and volumes.
void bench_fill(const BenchPack& pack)
{
    Sound effect;
    effect.m_data.resize(44100 * 60);
    for (size_t i = 0; i < effect.m_data.size(); i++)
        effect.m_data[i] = Sample{ int16_t((i * 7919) % 20000 - 10000), int16_t((i * 104729) % 20000 - 10000) };

    std::vector<std::unique_ptr<Music>> musics;
    for (int i = 0; i < 10; i++) {
        musics.push_back(std::make_unique<Music>());
        musics.back()->play(pack.music.c_str(), true, 0.3);
        musics.back()->set_pan(0.2 * i);
        // Spread the refills over different buffers.
        musics.back()->seek(0.01 * i);
    }
    for (int i = 0; i < 30; i++)
        play_sound(&effect, 0.1 + 0.02 * i, (i % 9) * 0.25);

    std::vector<Sample> out(BUFFER_FRAMES);
    auto fill = [&] { fill_audio(nullptr, reinterpret_cast<uint8_t*>(out.data()), int(out.size() * sizeof(Sample))); };
    // One second of warm-up: every music has refilled and looped once.
    for (int b = 0; b < 40; b++)
        fill();

    std::vector<double> run_means, all, cpu;
    const int RUNS = 7, BUFFERS = 200;
    for (int run = 0; run < RUNS; run++) {
        double total = 0;
        for (int b = 0; b < BUFFERS; b++) {
            Clock::time_point start = Clock::now();
            double cpu_start = thread_cpu_ms();
            fill();
            cpu.push_back(thread_cpu_ms() - cpu_start);
            double ms = ms_since(start);
            total += ms;
            all.push_back(ms);
        }
        run_means.push_back(total / BUFFERS);
    }
    std::sort(all.begin(), all.end());
    std::sort(cpu.begin(), cpu.end());
    double m = median(run_means);
    double p99 = all[all.size() * 99 / 100];
    fprintf(results, "fill_audio, 10 musics + 30 sounds: %.3f ms per %zu-frame buffer = %.1f%% of %.1f ms "
            "(median of %d runs of %d buffers)\n",
            m, BUFFER_FRAMES, 100 * m / BUFFER_MS, BUFFER_MS, RUNS, BUFFERS);
    fprintf(results, "  per buffer: median %.3f ms, 99th percentile %.3f ms (%.1f%%), worst %.3f ms (%.1f%%; "
            "includes preemption by other processes)\n",
            all[all.size() / 2], p99, 100 * p99 / BUFFER_MS, all.back(), 100 * all.back() / BUFFER_MS);
    double cpu_p99 = cpu[cpu.size() * 99 / 100];
    fprintf(results, "  thread CPU per buffer: median %.3f ms, 99th percentile %.3f ms (%.1f%%), worst %.3f ms (%.1f%%)\n",
            cpu[cpu.size() / 2], cpu_p99, 100 * cpu_p99 / BUFFER_MS, cpu.back(), 100 * cpu.back() / BUFFER_MS);
    stop_all_audio();
}

// The decoder alone: ov_read into one fixed buffer, no growing array.
size_t bare_decode(const char* name)
{
    PackFile file;
    file.open(name);
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, pack_callbacks()) < 0)
        return 0;
    static char buffer[65536];
    size_t frames = 0;
    int bitstream = 0;
    long n;
    while ((n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &bitstream)) > 0)
        frames += size_t(n) / 4;
    ov_clear(&vf);
    return frames;
}

void bench_decode(const BenchPack& pack)
{
    std::vector<double> load_ms, bare_ms;
    size_t frames = 0;
    for (int run = 0; run < 5; run++) {
        Clock::time_point start = Clock::now();
        frames = 0;
        for (const std::string& name : pack.sounds) {
            Sound sound;
            sound.load(name.c_str());
            frames += sound.m_data.size();
        }
        load_ms.push_back(ms_since(start));

        start = Clock::now();
        for (const std::string& name : pack.sounds)
            bare_decode(name.c_str());
        bare_ms.push_back(ms_since(start));
    }
    double load = median(load_ms), bare = median(bare_ms);
    fprintf(results, "decoding %zu sounds (%.1f s of audio): Sound::load %.1f ms, bare ov_read loop %.1f ms, "
           "ratio %.2f (median of 5 runs)\n",
           pack.sounds.size(), frames / 44100.0, load, bare, load / bare);
}

} // namespace

int main()
{
    try {
        BenchPack pack = open_bench_pack();
        // The "Loading" and "Playing" lines would drown the results, so they
        // go to /dev/null and the results to a copy of standard output.
        fflush(stdout);
        results = fdopen(dup(fileno(stdout)), "w");
        if (!results || !freopen("/dev/null", "w", stdout))
            results = stderr;
        bench_fill(pack);
        bench_decode(pack);
        fflush(results);
        close_pack();
        if (!pack.temp_path.empty())
            unlink(pack.temp_path.c_str());
    } catch (const std::exception& e) {
        fprintf(stderr, "bench_audio: %s\n", e.what());
    }
    return 0;
}
