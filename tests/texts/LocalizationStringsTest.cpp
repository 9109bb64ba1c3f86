/*
 * Checks the localization text table and its lookups: which keys the table holds and their English
 * defaults, which key each accessor asks for, how an installed translation and its preferred
 * languages replace the English text, and how a tab-separated translation file is read, with its
 * escapes and the warnings for bad lines. Each lookup test installs its own Translations through
 * ScopedTranslations, which puts back whatever was installed before, so no language leaks from one
 * test into the next; the last check of the preferred-languages test depends on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/GlobalsHelpers.h"
#include "shell/TranslationFile.h"
#include "texts/LocalizationStrings.h"

namespace LS = LocalizationStrings;

namespace {

// Installs translations for one test and puts back what was there before.
class ScopedTranslations {
public:
    // installTranslations hands back the translations it replaces; keeping them lets the
    // destructor restore them, even when an ASSERT ends the test early.
    explicit ScopedTranslations(std::shared_ptr<const LS::Translations> t)
        : previous_(LS::installTranslations(std::move(t))) {}
    ~ScopedTranslations() { LS::installTranslations(previous_); }

private:
    std::shared_ptr<const LS::Translations> previous_;
};

} // namespace

TEST(TextTable, HoldsEveryKeyOnceWithTheTextsWithoutDefaultsEmpty)
{
    // A transcription slip shows up here: a key typed twice (even in another
    // case) or a default lost.
    std::set<std::string> seen;
    // Counts entries with a non-empty English default: 317 keys less 304 with a default leaves 13
    // without one, exactly the 13 names checked below.
    int withDefault = 0;
    for (const auto& e : LS::table()) {
        // Keys are compared lowercased, so two entries that differ only in case count as one;
        // insert's second is false on a repeat, and the name is printed.
        EXPECT_TRUE(seen.insert(Globals::asciiLower(e.name)).second) << e.name;
        if (!e.englishDefault.empty())
            ++withDefault;
    }
    EXPECT_EQ(seen.size(), 317u);
    EXPECT_EQ(withDefault, 304);

    for (const char* name : {"AnteriorStr1", "AnteriorStr2", "AnteriorStr3", "LateralStr1", "LateralStr2",
                             "LateralStr3", "MedialStr1", "MedialStr2", "MedialStr3", "PosteriorStr1",
                             "PosteriorStr2", "PosteriorStr3", "isTooStr2"}) {
        // Here the name is matched with its exact case; the ASSERT stops the test before a missing
        // name's end iterator would be dereferenced.
        const auto it = std::find_if(LS::table().begin(), LS::table().end(),
                                     [&](const LS::Entry& e) { return e.name == name; });
        ASSERT_NE(it, LS::table().end()) << name;
        EXPECT_EQ(it->englishDefault, "") << name;
    }
}

// The expected texts hold every leading and trailing space, the leading quote, the carriage
// return, the escaped UTF-8 bytes and the spelling exactly as stored.
TEST(TextTable, EnglishDefaultsAreExactToTheCharacter)
{
    struct Case {
        std::string actual;
        std::string expected;
    };
    const Case cases[] = {
        {LS::noSpaceStr(), " "},
        {LS::LoosenStr1(), " "},
        {LS::TightenStr1(), " "},
        {LS::translateStr1(), " "},
        {LS::bytestorestr(), " bytes stored."},
        {LS::str4(), "File: "},
        {LS::fullstop(), "."},
        {LS::kneeflexionearlystancestr(), "\"The knee has a flexion moment in early stance. "},
        {LS::KneeMInimalStanceStabilityStr(), "The knee has minimal stance stability. "},
        {LS::kneetooStableStr(),
         "The knee is requiring excessive flexion moment to initiate swing phase at the end of stance. "},
        {LS::noPrevBluetoothStr(),
         "There is not a previously saved Bluetooth connection for Kavren. Please select one from the "
         "connection list.\r"},
        {LS::LiveDataWinStr(), "Live Kavren\xE2\x84\xA2 Data"},
        {LS::weightInstructions(),
         "Instructions: Have client stand on contralateral limb, lifting prosthesis off of ground slightly, "
         "then gently walk in place. Continue until a reasonable value is displayed below. "},
        {LS::EnterNameStr(), "Enter a name for this connection."},
        {LS::StanceTimeHelpStr(), "Set slower if missing most steps, faster if missing occassionally."},
        {LS::errStr1(), "Error"},
        {LS::BTErr6(), "Bluetooth Error"},
        {LS::PyrNotReadyStr(), "Vizudad Not Ready"},
        {LS::DVActiveStr(), "Dorvan Ready"},
        {LS::DataPausedStr(), "Data Paused"},
        {LS::MustBeNumberFromStr(), " must be a number from "},
        {LS::NumberToStr(), " to "},
        {LS::StepsNotMeasuredStr(), "These steps could not be measured. Cancel and measure again."},
        {LS::pauseStr(), "Data Paused"},
        {LS::AnteriorStr1(), ""},
        {LS::isTooStr2(), ""},
    };
    // No language is passed and this test installs no translation, so each accessor gives its
    // English default.
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(TextLookup, AsksForTheKeyWithTheAccessorsOwnCase)
{
    // A table that answers with the key it was asked for shows which key each
    // accessor looks up.
    auto t = std::make_shared<LS::Translations>();
    // Every key maps to itself under "xx", so an accessor returns the very key it looked up; the
    // expectations show keyOf prefixes "LocalizationStrings." to the entry name.
    for (const auto& e : LS::table())
        t->set("xx", LS::keyOf(e.name), LS::keyOf(e.name));
    ScopedTranslations scoped(t);
    // The accessor names mix upper and lower case; each lookup uses its own accessor's exact
    // spelling.
    EXPECT_EQ(LS::BTERR1("xx"), "LocalizationStrings.BTERR1");
    EXPECT_EQ(LS::BTErr2("xx"), "LocalizationStrings.BTErr2");
    EXPECT_EQ(LS::bterr3("xx"), "LocalizationStrings.bterr3");
    EXPECT_EQ(LS::BTErr4("xx"), "LocalizationStrings.BTErr4");
    EXPECT_EQ(LS::BTErr6("xx"), "LocalizationStrings.BTErr6");
    EXPECT_EQ(LS::errStr1("xx"), "LocalizationStrings.errStr1");
}

TEST(TextLookup, TranslationReplacesOnlyTheKeysItHolds)
{
    auto t = std::make_shared<LS::Translations>();
    // The file uses CRLF line ends and opens with a "#" line; an empty warning list means both are
    // accepted.
    const auto warnings = LS::readTranslation("# German\r\nDataPausedStr\tDaten angehalten\r\n"
                                              "AnteriorStr1\tnach vorn\r\n",
                                              "de", *t);
    EXPECT_TRUE(warnings.empty());
    // "de-AT" comes first; the expectations below show it reaches the "de" table.
    t->setPreferredLanguages({"de-AT", "en-US"});
    ScopedTranslations scoped(t);

    EXPECT_EQ(LS::DataPausedStr(), "Daten angehalten");
    // pauseStr has the same English text as DataPausedStr but its own key, which the file does not
    // hold, so it stays English.
    EXPECT_EQ(LS::pauseStr(), "Data Paused");           // same English text, its own key
    EXPECT_EQ(LS::AnteriorStr1(), "nach vorn");         // a key without a default gets filled
    EXPECT_EQ(LS::errStr1(), "Error");                  // missing from the table: English
    // An explicit language overrides the preferred list: "en" gives English although German comes
    // first, and "fr", with no table, falls back to English, not to German.
    EXPECT_EQ(LS::DataPausedStr("en"), "Data Paused");  // an explicit language wins
    EXPECT_EQ(LS::DataPausedStr("de"), "Daten angehalten");
    EXPECT_EQ(LS::DataPausedStr("fr"), "Data Paused");
}

TEST(TextLookup, PreferredLanguagesAreWalkedUntilEnglishOrATable)
{
    auto t = std::make_shared<LS::Translations>();
    t->set("de", LS::keyOf("OKStr"), "Gut");
    t->set("fr", LS::keyOf("OKStr"), "D'accord");

    struct Case {
        std::vector<std::string> preferred;
        std::string expected;
    };
    // "de_DE.UTF-8" reaches "de"; "it" has no table, so the walk goes on to "fr-CA", which finds
    // "fr" before "de" is reached; "en-GB" stops at English before "de"; "C" and an empty list
    // both give "OK".
    const Case cases[] = {
        {{}, "OK"},
        {{"de"}, "Gut"},
        {{"de_DE.UTF-8"}, "Gut"},
        {{"it", "fr-CA", "de"}, "D'accord"},
        {{"en-GB", "de"}, "OK"},
        {{"C"}, "OK"},
    };
    for (const auto& c : cases) {
        // Each case works on a copy, so setting its preferred languages leaves t unchanged for the
        // next case.
        auto copy = std::make_shared<LS::Translations>(*t);
        copy->setPreferredLanguages(c.preferred);
        ScopedTranslations scoped(copy);
        EXPECT_EQ(LS::OKStr(), c.expected) << (c.preferred.empty() ? "" : c.preferred.front());
    }
    // Holds only if every ScopedTranslations put back what was installed before this test began.
    EXPECT_EQ(LS::OKStr(), "OK") << "no translation installed after the scope ends";
}

TEST(TranslationFile, KeepsBlanksAndEscapesAndReportsBadLines)
{
    LS::Translations t;
    const std::string file = "noSpaceStr\t \n"
                             "str4\tDatei: \n"
                             "noPrevBluetoothStr\tKeine Verbindung.\\r\n"
                             "NoSuchKey\tx\n"
                             "just words\n"
                             "OKStr\tbad \\q escape\n"
                             "Cancelstr\tAb\\\\bruch\\tx";
    const auto warnings = LS::readTranslation(file, "de", t);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].line, 4);
    EXPECT_EQ(warnings[1].line, 5);
    EXPECT_EQ(warnings[2].line, 6);

    const auto* table = t.tableFor("de");
    ASSERT_NE(table, nullptr);
    // A value of a single space is kept untrimmed, as is the space after "Datei:".
    EXPECT_EQ(table->at("LocalizationStrings.noSpaceStr"), " ");
    EXPECT_EQ(table->at("LocalizationStrings.str4"), "Datei: ");
    // A backslash-r in the file becomes a carriage return; a doubled backslash becomes one, and
    // backslash-t a tab.
    EXPECT_EQ(table->at("LocalizationStrings.noPrevBluetoothStr"), "Keine Verbindung.\r");
    EXPECT_EQ(table->at("LocalizationStrings.Cancelstr"), "Ab\\bruch\tx");
    // A line with a bad escape is rejected whole, so OKStr gets no entry.
    EXPECT_EQ(table->count("LocalizationStrings.OKStr"), 0u);
}
