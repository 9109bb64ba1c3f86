#include "shell/cPrefs.h"

#include <string>

#include "shell/AtomicFile.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"
#include "shell/Numbers.h"

namespace {

void writeprefstring(std::string& out, std::string_view key, std::string_view value)
{
    out += key;
    out += '#';
    out += value;
    out += '\n';
}

std::string flag(bool b) { return b ? "1" : "0"; }

} // namespace

cPrefs::cPrefs(std::filesystem::path folder, Host& host) : folder_(std::move(folder)), host_(host) {}

void cPrefs::parseline(std::string_view line)
{
    const auto hash = line.find('#');
    const std::string_view key = line.substr(0, hash);
    std::string_view value;
    if (hash != std::string_view::npos) {
        value = line.substr(hash + 1);
        value = value.substr(0, value.find('#'));
    }
    const double number = Globals::Val(value);
    const int64_t integer = Globals::truncSaturate(number);
    const bool truth = number != 0;
    using Globals::equalsIgnoringCase;

    if (equalsIgnoringCase(key, "Metric"))
        pUnits = static_cast<Globals::myunits>(integer);
    else if (equalsIgnoringCase(key, "Portname"))
        pPortname = std::string(value);
    else if (equalsIgnoringCase(key, "SampleRate"))
        pSampleRate = static_cast<Globals::rate>(integer);
    else if (equalsIgnoringCase(key, "Cadence"))
        pCadence = number;
    else if (equalsIgnoringCase(key, "BattType"))
        pBattType = static_cast<Globals::batterytype>(integer);
    else if (equalsIgnoringCase(key, "AutoConnect"))
        pAutoConnect = truth;
    else if (equalsIgnoringCase(key, "AutoRotate"))
        pAutoRotate = truth;
    else if (equalsIgnoringCase(key, "Filter"))
        pFilter = truth;
    else if (equalsIgnoringCase(key, "AntBias"))
        pAntBias = number;
    else if (equalsIgnoringCase(key, "LatBias"))
        pLatBias = number;
    else if (equalsIgnoringCase(key, "AutoZero"))
        pAutoZero = truth;
    else if (equalsIgnoringCase(key, "UseEnglish"))
        pUseEnglish = truth;
    else if (equalsIgnoringCase(key, "EnableAnalyze"))
        pEnableAnalyze = truth;
}

void cPrefs::parseText(std::string_view text)
{
    forEachLine(text, [this](std::string_view line) { parseline(line); });
}

void cPrefs::checkprefsinited()
{
    if (pCadence < kShortestCadence)
        pCadence = kDefaultCadence;
    // Code 0 never survives a reload; a code the master unit does not know
    // would leave it sampling at one rate while steps are timed at another.
    if (pSampleRate < kSlowestKeptRate || pSampleRate > kFastestRate)
        pSampleRate = kDefaultSampleRate;
    // A battery type the gauge does not know reads every battery as empty,
    // which fails every connection and powers a streaming unit off.
    if (pBattType != Globals::batterytype::nimh && pBattType != Globals::batterytype::alkaline)
        pBattType = kDefaultBattery;
}

std::string cPrefs::contents() const
{
    std::string out;
    writeprefstring(out, "Metric", Globals::Str(static_cast<int64_t>(pUnits)));
    writeprefstring(out, "Portname", pPortname);
    writeprefstring(out, "SampleRate", Globals::Str(static_cast<int64_t>(pSampleRate)));
    writeprefstring(out, "Cadence", Globals::Str(pCadence));
    writeprefstring(out, "BattType", Globals::Str(static_cast<int64_t>(pBattType)));
    writeprefstring(out, "AutoConnect", flag(pAutoConnect));
    writeprefstring(out, "AutoRotate", flag(pAutoRotate));
    writeprefstring(out, "Filter", flag(pFilter));
    writeprefstring(out, "AntBias", Globals::Str(pAntBias));
    writeprefstring(out, "LatBias", Globals::Str(pLatBias));
    writeprefstring(out, "AutoZero", flag(pAutoZero));
    writeprefstring(out, "UseEnglish", flag(pUseEnglish));
    writeprefstring(out, "EnableAnalyze", flag(pEnableAnalyze));
    return out;
}

bool cPrefs::readPrefs()
{
    if (!isWritableFolder(folder_)) {
        host_.messageBox("Shared Documents directory not found or not writeable.");
        return false;
    }
    const auto path = filePath();
    if (!isWritableFile(path)) {
        host_.alert(1, "Preferences file not writeable");
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const auto text = readWholeFile(path);
        if (!text) {
            host_.alert(1, LocalizationStrings::str1());
            return false;
        }
        parseText(*text);
        checkprefsinited();
        return true;
    }
    // First start: write the settings as they are.
    checkprefsinited();
    if (writeprefs())
        return true;
    host_.alert(1, LocalizationStrings::str1());
    return false;
}

bool cPrefs::writeprefs()
{
    // One message, naming the file and why it could not be written (the
    // folder missing or not writable, a read-only file or disk), so that the
    // user knows what to mend; the caller adds none of its own.
    const auto path = filePath();
    std::string why;
    // No folder (none could be made) is never the current one.
    if (const int error = folderWriteError(folder_); error != 0)
        why = fileErrorReason(error);
    if (!why.empty() || !writeFileAtomically(path, contents(), &why)) {
        host_.alert(1, fileNotWrittenText(LocalizationStrings::prefNoSaveStr(), path, why));
        return false;
    }
    host_.messageBox("Preferences updated.");
    return true;
}
