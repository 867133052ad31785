// The proposed wave file name, for every wave function in mono, in Same as Left and in stereo,
// with the captions the generator window's lists show.
#include "storage/WaveFileName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelmar {
namespace {

// A run of n spaces, used to build the padded captions and the names expected from them.
std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// The lists' captions, wave function 0 to 9. The padded ones hide the noise word from view; the
// right list's MLS caption is one blank shorter than the left one's.
const std::vector<std::string> kLeftCaptions = {
    "Sinus",
    "Rechteck",
    "Dreieck",
    "Sägezahn",
    "Weißes Rauschen",
    "Rosa Rauschen",
    "Sinuspuls",
    "Diracpuls" + blanks(45) + "Rauschen",
    "Digitale Stille" + blanks(41) + "Rauschen",
    "MLS" + blanks(44) + "Noise",
};
// The right list's MLS caption, used by settingsFor for channel 1 when the wave function is 9.
const std::string kRightMls = "MLS" + blanks(43) + "Noise";

// Both channels get the same caption and values, apart from the right MLS caption. duration is
// "5", phase "0", frequencies 1000 to 10000, level 0 dBFS and crest factor 1.42:1. constant
// chooses a fixed tone or a sweep.
WaveNameSettings settingsFor(int waveFunction, bool constant) {
    // Built by initialisers: assigning a short literal to a std::string here makes g++ 12 at -O3
    // warn of an overlapping copy that cannot happen (-Wrestrict).
    WaveNameSettings s{.duration = "5", .phase = "0", .channels = {}};
    for (std::size_t channel = 0; channel < 2; ++channel) {
        s.channels[channel] =
            WaveNameChannel{.caption = channel == 1 && waveFunction == 9
                                           ? kRightMls
                                           : kLeftCaptions[static_cast<std::size_t>(waveFunction)],
                            .startFrequency = "1000",
                            .endFrequency = "10000",
                            .amplitude = "0",
                            .crestFactor = "1.42:1",
                            .constant = constant};
    }
    return s;
}

// In stereo the left part has no blank between caption and frequency, while the right part has
// one, e.g. "L=Sinus1000Hz 0dBFS; R=Sinus 1000Hz 0dBFS". The noise names use the crest factor and
// no frequency. The padded captions lose everything after the caption, and some stereo noise
// captions are cut short.
TEST(ProposedWaveFileName, EveryWaveFunctionInMonoSameAsLeftAndStereo) {
    struct Row {
        int waveFunction;
        bool constant;
        std::string mono;   // also with Same as Left
        std::string stereo; // both channels on
    };
    const std::vector<Row> rows = {
        {0, true, "5s Sinus 1000Hz 0dBFS.wav", "5s L=Sinus1000Hz 0dBFS; R=Sinus 1000Hz 0dBFS.wav"},
        {0, false, "5s Sinus sweep 1000Hz to 10000Hz 0dBFS.wav",
         "5s L=Sinussweep 1000Hz to 10000Hz 0dBFS; R=Sinus sweep 1000Hz to 10000Hz 0dBFS.wav"},
        {1, true, "5s Rechteck 1000Hz 0dBFS.wav",
         "5s L=Rechteck1000Hz 0dBFS; R=Rechteck 1000Hz 0dBFS.wav"},
        {2, false, "5s Dreieck sweep 1000Hz to 10000Hz 0dBFS.wav",
         "5s L=Dreiecksweep 1000Hz to 10000Hz 0dBFS; R=Dreieck sweep 1000Hz to 10000Hz 0dBFS.wav"},
        {3, true, "5s Sägezahn 1000Hz 0dBFS.wav",
         "5s L=Sägezahn1000Hz 0dBFS; R=Sägezahn 1000Hz 0dBFS.wav"},
        {4, true, "5s Weißes Rauschen(1.42to1) 0dBFS mono.wav",
         "5s L=Weißes Rausch ; R=Weißes Rausch.wav"},
        {5, true, "5s Rosa Rauschen(1.42to1) 0dBFS mono.wav",
         "5s L=Rosa Rauschen (1.42to1) 0dBFS; R=Rosa Rauschen (1.42to1) 0dBFS.wav"},
        {6, true, "5s Sinuspuls 1000Hz 0dBFS.wav",
         "5s L=Sinuspuls1000Hz 0dBFS; R=Sinuspuls 1000Hz 0dBFS.wav"},
        {7, true, "5s Diracpuls.wav", "5s L=Diracpuls ; R=Diracpuls.wav"},
        {8, true, "5s Digitale Stille.wav", "5s L=Digitale Stil ; R=Digitale Stil.wav"},
        {9, true, "5s MLS" + blanks(44) + "Noise 1000Hz 0dBFS.wav",
         "5s L=MLS" + blanks(44) + "Noise1000Hz 0dBFS; R=MLS" + blanks(43) +
             "Noise 1000Hz 0dBFS.wav"},
    };
    // Three names per row from the same settings: stereo, then Same as Left, then mono. Same as
    // Left and mono must give the same name, even after the right caption and the left on-box
    // change.
    for (const Row& row : rows) {
        const std::string what = kLeftCaptions[static_cast<std::size_t>(row.waveFunction)] +
                                 (row.constant ? "" : " sweep");
        WaveNameSettings s = settingsFor(row.waveFunction, row.constant);
        EXPECT_EQ(proposedWaveFileName(s), row.stereo) << what;

        s.sameAsLeft = true;
        EXPECT_EQ(proposedWaveFileName(s), row.mono) << what << ", Same as Left";

        s.sameAsLeft = false;
        s.mono = true;
        s.channels[1].caption = "Rechteck"; // the right list does not count in mono
        s.channels[0].on = false;           // nor do the channel-on boxes
        EXPECT_EQ(proposedWaveFileName(s), row.mono) << what << ", mono";
    }
}

// The phase appears only in the right part and exactly as typed, so "0.0" is named while "0" is
// not. Left alone drops it, and with both channels off only the duration remains: "5s.wav".
TEST(ProposedWaveFileName, OneChannelOnAndThePhase) {
    struct Row {
        const char* what;
        int waveFunction;
        bool leftOn, rightOn;
        std::string phase;
        std::string name;
    };
    const std::vector<Row> rows = {
        {"90 degrees apart", 0, true, true, "90",
         "5s L=Sinus1000Hz 0dBFS; R=Sinus 1000Hz 0dBFS 90 degrees out of phase.wav"},
        {"phase as typed", 0, true, true, "-45,5",
         "5s L=Sinus1000Hz 0dBFS; R=Sinus 1000Hz 0dBFS -45,5 degrees out of phase.wav"},
        {"phase 0.0 is not the text 0", 0, true, true, "0.0",
         "5s L=Sinus1000Hz 0dBFS; R=Sinus 1000Hz 0dBFS 0.0 degrees out of phase.wav"},
        {"left only, the phase is not named", 0, true, false, "90", "5s L=Sinus1000Hz 0dBFS.wav"},
        {"right only", 0, false, true, "90", "5s R=Sinus 1000Hz 0dBFS 90 degrees out of phase.wav"},
        {"white noise left only", 4, true, false, "0", "5s L=Weißes Rausch.wav"},
        {"MLS right only", 9, false, true, "0", "5s R=MLS" + blanks(43) + "Noise 1000Hz 0dBFS.wav"},
        {"both off", 0, false, false, "0", "5s.wav"},
    };
    for (const Row& row : rows) {
        WaveNameSettings s = settingsFor(row.waveFunction, true);
        s.channels[0].on = row.leftOn;
        s.channels[1].on = row.rightOn;
        s.phase = row.phase;
        EXPECT_EQ(proposedWaveFileName(s), row.name) << row.what;
    }
}

// Every field is set per channel, and the duration keeps its comma. Each part names its own
// frequency, level and crest factor, with the colon in "10:1" becoming "to".
TEST(ProposedWaveFileName, EachChannelNamesItsOwnSignalAndCrestFactor) {
    WaveNameSettings s = settingsFor(0, true);
    s.duration = "2,5";
    s.channels[0].startFrequency = "440";
    s.channels[0].amplitude = "-6";
    s.channels[0].crestFactor = "3:1";
    s.channels[1].caption = kLeftCaptions[5];
    s.channels[1].amplitude = "-20";
    s.channels[1].crestFactor = "10:1";
    EXPECT_EQ(proposedWaveFileName(s),
              "2,5s L=Sinus440Hz -6dBFS; R=Rosa Rauschen (10to1) -20dBFS.wav");

    // Mono names the left channel with its own crest factor.
    s.mono = true;
    s.channels[0].caption = kLeftCaptions[5];
    // Mono takes the left channel's crest factor: "3:1" becomes "(3to1)", joined to the caption
    // without a blank.
    EXPECT_EQ(proposedWaveFileName(s), "2,5s Rosa Rauschen(3to1) -6dBFS mono.wav");

    // Sweep in one channel, constant in the other.
    s.mono = false;
    s.channels[0].caption = kLeftCaptions[0];
    s.channels[0].constant = false;
    s.channels[0].endFrequency = "880";
    // A fresh right channel from settingsFor(1, true): a constant Rechteck at 1000 Hz and 0 dBFS.
    s.channels[1] = settingsFor(1, true).channels[1];
    EXPECT_EQ(proposedWaveFileName(s),
              "2,5s L=Sinussweep 440Hz to 880Hz -6dBFS; R=Rechteck 1000Hz 0dBFS.wav");
}

// Slashes, backslashes and the newline each become '_', so "../../x" gives ".._.._x" and "0\\1\n"
// gives "0_1_". The name can never point into another folder.
TEST(ProposedWaveFileName, NeverNamesAnotherFolder) {
    WaveNameSettings s = settingsFor(0, true);
    s.mono = true;
    s.duration = "../../x";
    s.channels[0].startFrequency = "1000/2";
    s.channels[0].amplitude = "0\\1\n";
    EXPECT_EQ(proposedWaveFileName(s), ".._.._xs Sinus 1000_2Hz 0_1_dBFS.wav");
}

} // namespace
} // namespace quelmar
