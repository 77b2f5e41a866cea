// moviefixture OUT [frames] [width] [height] [codec] [audio channels] [container]: writes a test movie
// (the container by its FFmpeg name, e.g. "mpeg", for an extension FFmpeg does not know).
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <libavutil/log.h> // av_log_set_level
}

#include "MovieFixture.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: moviefixture OUT [frames] [width] [height] [codec] [audio channels] [container]\n");
        return 2;
    }
    // The encoders' advice (the MPEG-1 buffer size a DVD would need) is no news to a build;
    // their errors still show.
    av_log_set_level(AV_LOG_ERROR);
    moviefixture::Options o;
    if (argc > 2)
        o.frames = std::atoi(argv[2]);
    if (argc > 3)
        o.width = std::atoi(argv[3]);
    if (argc > 4)
        o.height = std::atoi(argv[4]);
    if (argc > 5)
        o.codec = argv[5];
    if (argc > 6)
        o.audioChannels = std::atoi(argv[6]);
    if (argc > 7)
        o.container = argv[7];
    std::string error;
    if (!moviefixture::makeMovie(argv[1], o, &error)) {
        std::fprintf(stderr, "moviefixture: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
