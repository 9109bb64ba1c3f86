#include "shell/cPrefs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "shell/AtomicFile.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "shell/Numbers.h"
#include "shell/SharedFile.h"
#include "texts/LocalizationStrings.h"

namespace {

void writeprefstring(std::string& out, std::string_view key, std::string_view value)
{
    out += key;
    out += '#';
    out += value;
    out += '\n';
}

std::string flag(bool b) { return b ? "1" : "0"; }

void applyLine(PrefsSettings& p, std::string_view line)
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
        p.pUnits = static_cast<Globals::myunits>(integer);
    else if (equalsIgnoringCase(key, "Portname"))
        p.pPortname = std::string(value);
    else if (equalsIgnoringCase(key, "SampleRate"))
        p.pSampleRate = static_cast<Globals::rate>(integer);
    else if (equalsIgnoringCase(key, "Cadence"))
        p.pCadence = number;
    else if (equalsIgnoringCase(key, "BattType"))
        p.pBattType = static_cast<Globals::batterytype>(integer);
    else if (equalsIgnoringCase(key, "AutoConnect"))
        p.pAutoConnect = truth;
    else if (equalsIgnoringCase(key, "AutoRotate"))
        p.pAutoRotate = truth;
    else if (equalsIgnoringCase(key, "Filter"))
        p.pFilter = truth;
    else if (equalsIgnoringCase(key, "AntBias"))
        p.pAntBias = number;
    else if (equalsIgnoringCase(key, "LatBias"))
        p.pLatBias = number;
    else if (equalsIgnoringCase(key, "AutoZero"))
        p.pAutoZero = truth;
    else if (equalsIgnoringCase(key, "UseEnglish"))
        p.pUseEnglish = truth;
    else if (equalsIgnoringCase(key, "EnableAnalyze"))
        p.pEnableAnalyze = truth;
}

void mend(PrefsSettings& p)
{
    if (p.pCadence < PrefsSettings::kShortestCadence)
        p.pCadence = PrefsSettings::kDefaultCadence;
    // Code 0 never survives a reload; a code the master unit does not know
    // would leave it sampling at one rate while steps are timed at another.
    if (p.pSampleRate < PrefsSettings::kSlowestKeptRate || p.pSampleRate > PrefsSettings::kFastestRate)
        p.pSampleRate = PrefsSettings::kDefaultSampleRate;
    // A battery type the gauge does not know reads every battery as empty,
    // which fails every connection and powers a streaming unit off.
    if (p.pBattType != Globals::batterytype::nimh && p.pBattType != Globals::batterytype::alkaline)
        p.pBattType = PrefsSettings::kDefaultBattery;
}

// Why a preferences file that is there cannot be read, for the message that
// says it was not saved.
std::string unreadable(const SharedFile::Current& file)
{
    if (file.refusal == RegularFile::Refusal::folder)
        return "a folder of that name is in the way";
    if (file.cut)
        return "it is far larger than a preferences file can be, and was left as it is";
    return file.why;
}

} // namespace

cPrefs::cPrefs(std::filesystem::path folder, Host& host, Clock* clock)
    : folder_(std::move(folder)), host_(host), clock_(clock)
{
}

void cPrefs::parseline(std::string_view line) { applyLine(*this, line); }

void cPrefs::parseText(std::string_view text)
{
    forEachLine(text, [this](std::string_view line) { parseline(line); });
}

void cPrefs::checkprefsinited() { mend(*this); }

std::string cPrefs::contents() const { return contents(*this); }

std::string cPrefs::contents(const PrefsSettings& p)
{
    std::string out;
    writeprefstring(out, "Metric", Globals::Str(static_cast<int64_t>(p.pUnits)));
    writeprefstring(out, "Portname", p.pPortname);
    writeprefstring(out, "SampleRate", Globals::Str(static_cast<int64_t>(p.pSampleRate)));
    writeprefstring(out, "Cadence", Globals::Str(p.pCadence));
    writeprefstring(out, "BattType", Globals::Str(static_cast<int64_t>(p.pBattType)));
    writeprefstring(out, "AutoConnect", flag(p.pAutoConnect));
    writeprefstring(out, "AutoRotate", flag(p.pAutoRotate));
    writeprefstring(out, "Filter", flag(p.pFilter));
    writeprefstring(out, "AntBias", Globals::Str(p.pAntBias));
    writeprefstring(out, "LatBias", Globals::Str(p.pLatBias));
    writeprefstring(out, "AutoZero", flag(p.pAutoZero));
    writeprefstring(out, "UseEnglish", flag(p.pUseEnglish));
    writeprefstring(out, "EnableAnalyze", flag(p.pEnableAnalyze));
    return out;
}

PrefsSettings cPrefs::fileSettings(std::string_view text) const
{
    // A line the file lacks says nothing of its setting: it stays as this copy saw it.
    PrefsSettings file = saw_;
    forEachLine(text, [&file](std::string_view line) { applyLine(file, line); });
    mend(file);
    return file;
}

std::vector<PrefsSetting> cPrefs::take(const PrefsSettings& now)
{
    std::vector<PrefsSetting> taken;
    forEachPrefsSetting([&](PrefsSetting s, auto m) {
        if (this->*m == saw_.*m && !own(s)) {
            if (this->*m != now.*m) {
                this->*m = now.*m;
                taken.push_back(s);
            }
            saw_.*m = now.*m;
        } else if (this->*m == now.*m) {
            saw_.*m = now.*m; // the file holds this copy's change already
        }
    });
    return taken;
}

void cPrefs::tell(const std::vector<PrefsSetting>& taken)
{
    if (!taken.empty() && taken_)
        taken_(taken);
}

void cPrefs::takeText(std::string_view text) { tell(take(fileSettings(text))); }

void cPrefs::storedFromWindow(const PrefsSettings& shown, const PrefsSettings& before)
{
    forEachPrefsSetting([&](PrefsSetting, auto m) {
        if (this->*m == shown.*m)
            this->*m = before.*m;
        else if (before.*m == saw_.*m)
            saw_.*m = shown.*m;
    });
}

void cPrefs::startAfresh()
{
    static_cast<PrefsSettings&>(*this) = PrefsSettings{};
    saw_ = PrefsSettings{};
    own_.clear();
}

bool cPrefs::own(PrefsSetting setting) const { return std::find(own_.begin(), own_.end(), setting) != own_.end(); }

void cPrefs::keepOwn(PrefsSetting setting)
{
    if (!own(setting))
        own_.push_back(setting);
}

std::vector<PrefsSetting> cPrefs::unsaved() const
{
    std::vector<PrefsSetting> out;
    forEachPrefsSetting([&](PrefsSetting s, auto m) {
        if (this->*m != saw_.*m || own(s))
            out.push_back(s);
    });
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
    const SharedFile::Current now = SharedFile(path).read(kMaxFileBytes);
    if (!now.missing) {
        if (!now.readable || now.cut) {
            host_.alert(1, LocalizationStrings::str1());
            return false;
        }
        takeText(now.bytes);
        return true;
    }
    // First start: write the settings as they are.
    checkprefsinited();
    if (writeprefs())
        return true;
    host_.alert(1, LocalizationStrings::str1());
    return false;
}

bool cPrefs::refresh()
{
    const SharedFile::Current now = SharedFile(filePath()).read(kMaxFileBytes);
    if (!now.readable || now.cut)
        return false;
    takeText(now.bytes);
    return true;
}

bool cPrefs::writeprefs(const Resolve& resolve)
{
    // One message, naming the file and why it could not be written (the
    // folder missing or not writable, a read-only file or disk), so that the
    // user knows what to mend; the caller adds none of its own.
    const auto path = filePath();
    std::string why;
    // No folder (none could be made) is never the current one.
    if (const int error = folderWriteError(folder_); error != 0)
        why = fileErrorReason(error);

    // The user's answers about settings both copies changed, each given over
    // the other copy's value then: it holds while the file still holds that.
    PrefsSettings askedOver;
    std::vector<std::pair<PrefsSetting, bool>> answers;
    const auto answer = [&](PrefsSetting s) -> std::optional<bool> {
        for (const auto& [setting, mine] : answers)
            if (setting == s)
                return mine;
        return std::nullopt;
    };

    SharedFile shared(path, clock_);
    PrefsSettings merged, now;
    bool read = false;
    std::vector<PrefsSetting> replaced;
    while (why.empty()) {
        PrefsClash clash;
        replaced.clear();
        read = false;
        const SharedFile::Outcome out =
            shared.update(kMaxFileBytes, [&](const SharedFile::Current& file) -> std::optional<std::string> {
                merged = *this;
                if (file.missing)
                    return contents(merged); // nothing of another copy's to keep
                if (!file.readable || file.cut) {
                    why = unreadable(file); // never written over unread
                    return std::nullopt;
                }
                now = fileSettings(file.bytes);
                read = true;
                forEachPrefsSetting([&](PrefsSetting s, auto m) {
                    SharedFile::Settled settled = SharedFile::settle(saw_.*m, this->*m, now.*m);
                    // This copy's own choice, which it saw in the file, changed there since.
                    if (settled == SharedFile::Settled::theirs && own(s) && now.*m != this->*m)
                        settled = SharedFile::Settled::both;
                    switch (settled) {
                    case SharedFile::Settled::theirs:
                        merged.*m = now.*m;
                        break;
                    case SharedFile::Settled::mine:
                        break;
                    case SharedFile::Settled::both:
                        if (const auto mine = answer(s); mine && askedOver.*m == now.*m) {
                            if (!*mine)
                                merged.*m = now.*m;
                        } else if (!resolve) {
                            replaced.push_back(s);
                        } else {
                            clash.settings.push_back(s);
                        }
                        break;
                    }
                });
                if (!clash.empty())
                    return std::nullopt; // asked outside the lock, then settled again
                return contents(merged);
            });
        if (!why.empty())
            break;
        if (!clash.empty()) {
            clash.theirs = now;
            clash.mine = *this;
            const bool mine = resolve(clash);
            for (const PrefsSetting s : clash.settings) {
                std::erase_if(answers, [s](const auto& a) { return a.first == s; });
                answers.emplace_back(s, mine);
            }
            forEachPrefsSetting([&](PrefsSetting s, auto m) {
                if (std::find(clash.settings.begin(), clash.settings.end(), s) != clash.settings.end())
                    askedOver.*m = now.*m;
            });
            continue;
        }
        if (!out.settled)
            why = out.why;
        break;
    }
    if (!why.empty()) {
        // This copy's changes stay unsaved; the rest follows the file all the same.
        if (read)
            tell(take(now));
        host_.alert(1, fileNotWrittenText(LocalizationStrings::prefNoSaveStr(), path, why));
        return false;
    }
    std::vector<PrefsSetting> taken;
    forEachPrefsSetting([&](PrefsSetting s, auto m) {
        if (this->*m != merged.*m)
            taken.push_back(s);
    });
    static_cast<PrefsSettings&>(*this) = merged;
    saw_ = merged;
    own_.clear();
    tell(taken);
    if (!replaced.empty())
        host_.messageBox(PrefsText::replacedText(PrefsClash{replaced, now, merged}, "."));
    host_.messageBox("Preferences updated.");
    return true;
}
