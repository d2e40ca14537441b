// Video costs: each pack video decoded and converted by Video's own decoder
// thread, in frames per second against the 24 the game shows, and the same
// stream through a bare libtheora loop with and without the RGB conversion
// (the conversion's share).
//
// Uses the game's pack (run/noxa.dat) when it holds the videos, else the
// video generator's output folder. Prints results only.
#include "platform/pack_writer.h"
#include "platform/system.h"
#include "video/video.h"
#include "video/video_local.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

const char* const VIDEOS[] = {"noxa.ogv", "demo.ogv", "kade.ogv"};
const double NEEDED_FPS = 24;

double thread_cpu_s()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

std::string read_entry(const char* name)
{
    PackFile file;
    file.open(name);
    std::string bytes(file.m_size, '\0');
    file.read(&bytes[0], bytes.size());
    return bytes;
}

// Decodes every picture of an in-memory stream on this thread; converts each
// to RGB when convert is set. Returns the pictures and the CPU seconds spent
// in decoding (and converting), headers excluded.
std::pair<int, double> bare_decode(const std::string& bytes, bool convert)
{
    ogg_sync_state sync;
    ogg_stream_state stream;
    ogg_sync_init(&sync);
    char* buf = ogg_sync_buffer(&sync, long(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buf);
    ogg_sync_wrote(&sync, long(bytes.size()));
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    th_dec_ctx* ctx = nullptr;
    std::vector<uint8_t> rgb;
    bool started = false;
    int pictures = 0;
    double cpu = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started)
            ogg_stream_init(&stream, ogg_page_serialno(&page));
        started = true;
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            if (!ctx) {
                if (th_decode_headerin(&info, &comment, &setup, &packet) > 0)
                    continue;
                ctx = th_decode_alloc(&info, setup);
                rgb.resize(size_t(info.pic_width) * info.pic_height * 3);
            }
            const double start = thread_cpu_s();
            th_decode_packetin(ctx, &packet, nullptr);
            th_ycbcr_buffer planes;
            th_decode_ycbcr_out(ctx, planes);
            if (convert)
                convert_frame(planes, int(info.pic_width), int(info.pic_height), rgb.data());
            cpu += thread_cpu_s() - start;
            pictures++;
        }
    }
    th_decode_free(ctx);
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return {pictures, cpu};
}

double process_cpu_s()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

struct Played {
    int frames;
    double wall_s;   // play() to the last frame
    double cpu_s;    // both threads; the consumer sleeps while it waits
};

// Plays through Video with a consumer that takes every frame as soon as it
// is there, so the decoder thread never waits: its rate is the ceiling of
// playback. Wall time suffers when the machine is busy; CPU time does not.
Played through_video(const char* name)
{
    Video video;
    const auto start = Clock::now();
    const double cpu_start = process_cpu_s();
    video.play(name);
    int frames = 0;
    for (;;) {
        const bool finished = video.finished();
        if (video.peek_frame()) {
            video.pop_frame();
            frames++;
        } else if (finished) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = process_cpu_s() - cpu_start;
    video.stop();
    return {frames, seconds, cpu};
}

bool open_videos()
{
    const std::string run = NOXA_RUN_DIR;
    try {
        open_pack((run + "/noxa.dat").c_str());
        if (pack_has(VIDEOS[0]))
            return true;
    } catch (const std::exception&) {
    }
    const std::string folder = run + "/../content/videos";
    if (!std::filesystem::exists(folder + "/" + VIDEOS[0]))
        return false;
    const std::string pack = std::filesystem::temp_directory_path().string() + "/bench_video.dat";
    write_pack(pack, pack_sources_from_dirs({folder}));
    open_pack(pack.c_str());
    std::filesystem::remove(pack);
    return true;
}

}  // namespace

int main()
{
    if (!open_videos()) {
        printf("bench_video: no videos (build noxa_dat or noxa-gen-videos first)\n");
        return 0;
    }
    printf("%-10s %7s %8s %11s %15s %15s %14s %10s\n", "video", "frames", "size KB", "decode fps",
           "decode+rgb fps", "Video cpu fps", "Video wall fps", "rgb share");
    for (const char* name : VIDEOS) {
        if (!pack_has(name))
            continue;
        const std::string bytes = read_entry(name);
        const auto bare = bare_decode(bytes, false);
        const auto full = bare_decode(bytes, true);
        fflush(stdout);
        const auto played = through_video(name);
        printf("%-10s %7d %8zu %11.0f %15.0f %15.0f %14.0f %9.0f%%\n", name, full.first, bytes.size() / 1024,
               bare.first / bare.second, full.first / full.second, played.frames / played.cpu_s,
               played.frames / played.wall_s, 100 * (full.second - bare.second) / full.second);
    }
    printf("(the game needs %.0f frames per second; decode columns are CPU time on one thread)\n", NEEDED_FPS);
    return 0;
}
