#pragma once
// What the records product QUIL handed over at each launch: the prescription
// number and the client it was handed over with. A prescription number names
// one client's folder; a trial of another client filed under it would be
// filed with the wrong client. So every launch that hands a prescription
// over notes it in the file "Kavren QUIL Clients" beside the records
// export's settings, where the next run and every other copy of Kavren find
// it, and Save to QUIL reads the file again each time it decides whether to
// ask before filing a trial.
//
// The file is kept by the one road of shared files (shell/SharedFile.h):
// changed under its lock, over what it holds then, written in one step. One
// line a prescription, "<number>#<when>#<client>": the number in digits, when
// it was handed over (seconds since 1970), and the client identifier as it
// was handed over, with "%", control characters and DEL written as "%XX"
// (hex), so that any identifier keeps one line. A later hand-over of the same
// number replaces the earlier one. A line that cannot be read is passed
// over and costs only itself (it is dropped at the next change). At most
// kMaxClients prescriptions are kept, the latest hand-overs; so the file
// stays small however long the clinic uses it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Clock;

namespace QUIL {

inline constexpr const char* kClientsFileName = "Kavren QUIL Clients";
inline constexpr std::size_t kMaxClients = 2000;
// A line is far shorter; a longer one is no line of this file.
inline constexpr std::size_t kMaxClientLine = 1024;
// What the reader takes of the file: every line at its longest.
inline constexpr std::uintmax_t kMaxClientsBytes = kMaxClients * (kMaxClientLine + 1);

struct HandedOver {
    int64_t prescriptionID = 0;
    int64_t when = 0; // seconds since 1970
    std::string client;
    bool operator==(const HandedOver&) const = default;
};

// The hand-overs a file's text holds, one per prescription (the latest where
// a number stands twice); lines that cannot be read are passed over. A text
// cut short (`cut`) loses its last, partial line.
std::vector<HandedOver> readClients(std::string_view text, bool cut = false);
// The file's text: the latest kMaxClients hand-overs, oldest first, each
// line ended by LF. A hand-over whose line would be too long is left out.
std::string clientsText(std::vector<HandedOver> handovers);
// One line of the file, without its end; empty when it would be too long.
std::string clientLine(const HandedOver& handover);

class ClientHandovers {
public:
    // The file lives in `prefsFolder`; with none, what is handed over is kept
    // in this copy's memory only. `clock` paces the wait for another copy's
    // lock (none: not waited for).
    explicit ClientHandovers(std::filesystem::path prefsFolder = {}, Clock* clock = nullptr);

    // The file; empty when there is none.
    std::filesystem::path file() const;

    // The launch line handed `prescriptionID` over with the client `id`, at
    // `when`. It is noted in the file and kept in this copy's memory too, so
    // this run knows it even where the file cannot be written. Answers
    // whether the file holds it; `why`, when given, receives why not.
    bool handedOver(int64_t prescriptionID, std::string id, int64_t when, std::string* why = nullptr);

    // The client a prescription was handed over with, read from the file
    // now (and from this copy's memory, the later of the two).
    struct Lookup {
        enum class Kind {
            known,      // `client` holds it
            unknown,    // never handed over here, as far as the file tells
            unreadable, // the file cannot be read, and this copy does not know it: `why`
        };
        Kind kind = Kind::unknown;
        std::string client;
        std::string why;
    };
    Lookup clientOf(int64_t prescriptionID) const;

private:
    std::filesystem::path folder_;
    Clock* clock_;
    std::map<int64_t, HandedOver> noted_; // by this copy
};

// The question asked before a trial of client `trialClient` is filed under
// `prescriptionID`: none when the prescription was handed over with this
// very client; otherwise the text that names both clients (or says that
// Kavren does not know which client the prescription belongs to, and why)
// and asks whether to file it all the same.
std::optional<std::string> otherClientQuestion(int64_t prescriptionID, std::string_view trialClient,
                                               const ClientHandovers::Lookup& handedOver);

} // namespace QUIL
