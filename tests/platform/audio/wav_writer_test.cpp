// The WAV writer against the reader: whole files and streams read back sample for sample.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/audio/wav_reader.h"
#include "platform/audio/wav_writer.h"
#include "temp_folder.h"

namespace gridlock {
namespace {

// The sample count covers all channels together, so one and two channels give the same file size:
// 44 header bytes plus 8 * 2 = 60. The extremes 32767 and -32768 would show any scaling or
// clipping on the way through.
TEST(WavWriter, WholeFilesReadBackAsWritten) {
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    for (int channels : {1, 2}) {
        const std::string bytes = encodeWav(samples, channels, 48000);
        EXPECT_EQ(bytes.size(), 44u + 2u * samples.size());
        auto wav = readWav(bytes, "memory");
        ASSERT_TRUE(wav) << wav.error();
        EXPECT_EQ(wav.value().channels, channels);
        EXPECT_EQ(wav.value().sampleRate, 48000);
        EXPECT_EQ(wav.value().samples, samples);
    }
}

TEST(WavWriter, AStreamIsCompleteOnceFinishedOrDropped) {
    testaudio::TempFolder folder;
    const std::vector<std::int16_t> a = {10, -10, 20, -20}, b = {30, -30};
    // The second round never calls finish, so destroying the writer has to complete the file.
    for (bool explicitFinish : {true, false}) {
        const auto file = folder / (explicitFinish ? "finished.wav" : "dropped.wav");
        {
            // Lives only in this inner block, so the file is complete and closed before it is
            // opened for reading below.
            auto writer = WavStreamWriter::create(file, 2, 44100);
            ASSERT_TRUE(writer) << writer.error();
            ASSERT_TRUE(writer.value()->append(a));
            ASSERT_TRUE(writer.value()->append(b));
            // Counts frames, not samples: 4 + 2 values over two channels make 3.
            EXPECT_EQ(writer.value()->frameCount(), 3u);
            if (explicitFinish) {
                ASSERT_TRUE(writer.value()->finish());
                EXPECT_FALSE(writer.value()->append(a)) << "nothing after finish";
            }
        }
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        auto wav = readWav(bytes, file.string());
        ASSERT_TRUE(wav) << wav.error();
        EXPECT_EQ(wav.value().samples, (std::vector<std::int16_t>{10, -10, 20, -20, 30, -30}));
    }
}

}  // namespace
}  // namespace gridlock
