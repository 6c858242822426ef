/*
 * Feeds WAV files built in memory to readWav and checks both outcomes: decoded samples, or an
 * error that explains itself. Each test walks a table whose rows hold a label, the file bytes and
 * what must come back. The byte strings are assembled from chunks, so a row can bend one detail
 * while the rest of the file stays well formed. Rows share no state, and the label is put in the
 * trace so a failure names its row.
 */
#include "platform/audio/wav_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "wav_bytes.h"

namespace gridlock {
namespace {

using namespace testwav;
using testing::ElementsAreArray;
using testing::HasSubstr;

// One file that must decode. The samples are listed interleaved and as 16-bit values, whatever
// width the file stores.
struct GoodCase {
    const char* what;
    std::string bytes;
    int channels;
    int rate;
    std::vector<std::int16_t> samples;
};

TEST(WavReader, ReadsPcmFilesInEveryShapeWePlay) {
    Format mono8;
    mono8.bits = 8;
    mono8.rate = 8000;
    Format stereo16;
    stereo16.channels = 2;
    stereo16.rate = 48000;
    const std::string odd = std::string("abc");  // a 3-byte chunk is padded to 4
    // Expected 8-bit values are (byte - 128) * 256: 0x00 gives -32768, 0x80 gives 0, 0xff gives
    // 127 * 256 = 32512 and 0x7f gives -256. The string literals carry an explicit length because
    // a zero byte would otherwise end them early.
    const GoodCase cases[] = {
        {"8-bit mono, unsigned around 128",
         riff(chunk("fmt ", fmtBody(mono8)) + chunk("data", std::string("\x00\x80\xff\x7f", 4))),
         1,
         8000,
         {-32768, 0, 32512, -256}},
        {"16-bit stereo",
         riff(chunk("fmt ", fmtBody(stereo16)) + chunk("data", samples16({1, -1, 32767, -32768}))),
         2,
         48000,
         {1, -1, 32767, -32768}},
        {"extensible 16-bit PCM",
         riff(chunk("fmt ", extensibleFmtBody(Format{}, 1)) + chunk("data", samples16({7, -7}))),
         1,
         22050,
         {7, -7}},
        {"odd-sized chunk before the data is skipped with its pad byte",
         riff(chunk("fmt ", fmtBody(Format{})) + chunk("LIST", odd) +
              chunk("data", samples16({300}))),
         1,
         22050,
         {300}},
        {"odd 8-bit data at the end without its pad byte",
         riff(chunk("fmt ", fmtBody(mono8)) + chunk("data", std::string("\x81\x82\x83", 3), false)),
         1,
         8000,
         {256, 512, 768}},
        {"bytes after the RIFF form are ignored", wav16({5}) + "trailing", 1, 22050, {5}},
        {"no samples at all", wav16({}), 1, 22050, {}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        Result<WavSamples> wav = readWav(c.bytes, "good.wav");
        // Must be an ASSERT: the lines below read value(), which is there only on success.
        ASSERT_TRUE(wav.ok()) << wav.error();
        EXPECT_EQ(wav.value().channels, c.channels);
        EXPECT_EQ(wav.value().sampleRate, c.rate);
        EXPECT_THAT(wav.value().samples, ElementsAreArray(c.samples));
    }
}

// One file that must be refused. The reason is a fragment of the error text, so the wording around
// it may change without touching the table.
struct BadCase {
    const char* what;
    std::string bytes;
    const char* reason;
};

// Wraps a format in a file with eight zero bytes of data. With three 16-bit channels a frame is 6
// bytes and eight is not a multiple of it, yet that row expects the complaint about channels, so
// the format has to be judged before the data size.
std::string withFormat(Format f) {
    return riff(chunk("fmt ", fmtBody(f)) + chunk("data", samples16({0, 0, 0, 0})));
}

// Leaves blockAlign and byteRate as Format initialises them; the rows about those two fields set
// them by hand instead.
Format formatWith(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                  std::uint16_t bits) {
    Format f;
    f.tag = tag;
    f.channels = channels;
    f.rate = rate;
    f.bits = bits;
    return f;
}

TEST(WavReader, RefusesAnythingElseSayingWhichFileAndWhy) {
    const std::string good = wav16({1, 2, 3, 4});
    // Four samples make 44 + 8 = 52 bytes. Cutting two off the end leaves the size in the header
    // untouched, so it still promises 52 while only 50 are there.
    std::string riffTooLong = good.substr(0, good.size() - 2);
    // A data chunk claiming more bytes than the RIFF form holds.
    std::string chunkTooLong = riff(chunk("fmt ", fmtBody(Format{})) + "data" +
                                    std::string("\x00\x01\x00\x00", 4) + samples16({1, 2}));
    // A mono 16-bit frame takes 2 bytes, so 4 contradicts the other fields.
    Format badAlign;
    badAlign.blockAlign = 4;
    // 22050 frames of 2 bytes each need 44100 bytes per second, not 1234.
    Format badByteRate;
    badByteRate.byteRate = 1234;
    // In the chunk size row the data chunk starts at byte 36: 12 bytes of RIFF header, 8 of fmt
    // chunk header and 16 of fmt body. Its size bytes 00 01 00 00 read little-endian as 256,
    // though only 4 bytes follow.
    const BadCase cases[] = {
        {"empty file", "", "too short for a RIFF header"},
        {"cut inside the header", good.substr(0, 10), "too short"},
        {"not RIFF", "RIFX" + good.substr(4), "does not start with RIFF"},
        {"RIFF but not WAVE", riff(chunk("fmt ", fmtBody(Format{})), "AVI "), "not WAVE"},
        {"RIFF size past the end of the file", riffTooLong, "claims 52 bytes but the file has 50"},
        {"chunk size past the end of the form", chunkTooLong,
         "'data' chunk at byte 36 claims 256 bytes"},
        {"chunk header cut off", riff(chunk("fmt ", fmtBody(Format{})) + "dat"), "is cut off"},
        {"no fmt chunk", riff(chunk("data", samples16({1}))), "before the fmt chunk"},
        {"no data chunk", riff(chunk("fmt ", fmtBody(Format{}))), "no data chunk"},
        {"only other chunks", riff(chunk("LIST", "info")), "no fmt chunk"},
        {"two fmt chunks",
         riff(chunk("fmt ", fmtBody(Format{})) + chunk("fmt ", fmtBody(Format{}))),
         "two fmt chunks"},
        {"fmt chunk too short",
         riff(chunk("fmt ", fmtBody(Format{}).substr(0, 14)) + chunk("data", "")), "less than 16"},
        {"compressed (ADPCM)", withFormat(formatWith(2, 1, 22050, 4)), "format tag 2 is not PCM"},
        {"floating point", withFormat(formatWith(3, 1, 22050, 32)), "format tag 3 is not PCM"},
        {"24-bit", withFormat(formatWith(1, 1, 22050, 24)), "24 bits per sample"},
        {"three channels", withFormat(formatWith(1, 3, 22050, 16)), "3 channels"},
        {"rate 0", withFormat(formatWith(1, 1, 0, 16)), "sample rate 0 is outside"},
        {"rate too high", withFormat(formatWith(1, 1, 1000000, 16)),
         "sample rate 1000000 is outside"},
        {"block align off", withFormat(badAlign), "block align 4 does not match"},
        {"byte rate off", withFormat(badByteRate), "byte rate 1234 does not match"},
        {"data not whole frames",
         riff(chunk("fmt ", fmtBody(Format{})) + chunk("data", std::string("\x01\x02\x03", 3))),
         "not a whole number of 2-byte frames"},
        {"extensible float",
         riff(chunk("fmt ", extensibleFmtBody(Format{}, 3)) + chunk("data", "")),
         "not integer PCM"},
        {"extensible chunk too short",
         riff(chunk("fmt ", extensibleFmtBody(Format{}, 1).substr(0, 30)) + chunk("data", "")),
         "less than 40"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Result<WavSamples> wav = readWav(c.bytes, "sounds/bad.wav");
        ASSERT_FALSE(wav.ok());
        // The name handed to readWav has to appear in every refusal, next to the reason, because
        // the bytes alone do not tell which file they came from.
        EXPECT_THAT(wav.error(), HasSubstr("sounds/bad.wav"));
        EXPECT_THAT(wav.error(), HasSubstr(c.reason));
    }
}

}  // namespace
}  // namespace gridlock
