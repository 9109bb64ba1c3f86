#pragma once
// Writing the sensor unit's identity and calibration into its memory: the
// only place the application changes what the unit reports about itself.
// A wrong or half-written cell would spoil every moment the unit reports
// afterwards, so every write is read back and compared with what was sent,
// and the system's copy of the unit (cSensor) takes a new value only once
// the unit has been seen to hold it. A write is "written" only when that
// read-back equals what was meant.
//
// A write that fails is read back too, to say what the unit holds now: what
// it held before, that same value put back after part of the new one had
// gone in, or part of each (SensorMemory::Left). A text cell is read before
// it is written, so that a write broken off half way can be undone.
//
// The caller validates what it writes (service/ServicePlan.h): the values
// here are already in range, and a text cell's bytes are exactly its width.
// Every wait is bounded by the serial link's own time-outs. A unit that
// hears nothing of a write and nothing of the quick read that follows it has
// gone: the link is closed as a lost port is (cCom::lostUnit), and nothing
// further is sent; once the link is down, what was not sent says so.
//
// A writer writes only into the unit its caller's values were read from
// (`readFrom`): before its first write it reads the serial number on the
// line, and it writes nothing at all when the values were read at an
// earlier connection or from another serial number (unitCheck). Every write
// below passes that one gate; only reads go before it.
//
// Nothing is sent into a cell before a note that it is being written stands
// on disk (SensorNotes::noteWriting: a copy of the application ended at any
// instant leaves the truth for every later connection), and the read-back
// settles each note. When the note cannot be kept, nothing more is written
// and notesRefused() says so. A writer lives for one whole write (or null):
// it is one round of changes of the notes file, so that another copy
// holding its lock is waited for at most once.
//
//   SensorWriter writer(link.Bluetooth, link.sensor, link.lamps, clock, master, sensor, {1234, com.connection()});
//   const auto steps = writer.writeID({300, 2, 10, 5});   // five cells, in order

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <map>

#include "link/cSensor.h"
#include "protocol/SensorNotes.h"
#include "shell/SharedFile.h"

class Clock;
class LinkLamps;
class SensorLink;
class cCom;
class cMaster;

class SensorWriter {
public:
    SensorWriter(cCom& com, SensorLink& link, LinkLamps& lamps, Clock& clock, const cMaster& master,
                 cSensor& sensor, const SensorMemory::ReadFrom& readFrom);

    // Whether anything can be sent: the port is open and the unit has not
    // gone silent.
    bool linkUp() const;

    using UnitCheck = SensorMemory::UnitCheck;
    // The gate of every write: the serial number on the line, read once
    // ("E12", "E13") before the first write, against the unit and the
    // connection the values were read from. Only sameUnit lets a write
    // through; otherwise nothing is written (each write answers "not
    // sent") and the unit is left as it was. The first call reads; later
    // calls answer what it found.
    const UnitCheck& unitCheck();
    bool mayWrite() { return unitCheck().verdict == UnitCheck::Verdict::sameUnit; }

    // One identity cell and what became of it.
    using Step = SensorMemory::ByteWrite;

    // The identity, cell by cell: the serial number's high byte (0x12) and
    // low byte (0x13), the model (0x0F), the revision (0x10) and the
    // calibration number (0x11). Each is written ("W12 01") and read back
    // ("E12"); the first that fails ends the sequence, and the cells after it
    // are not sent. The sensor object takes each byte the unit confirmed.
    std::vector<Step> writeID(const SensorMemory::Identity& identity);

    // After the identity's writes: the identity is read again when any
    // cell failed, and each cell's verdict follows that last read (`before`:
    // the identity the system held before the write). The unit's notes
    // follow the verdicts (moving with a serial number that changed, and
    // kept as copies under every serial number the unit may now carry when
    // that is unknown, until a connection reads which it carries), and the
    // sensor lamp follows the notes.
    // True when the identity was read whole afterwards.
    bool readBack(std::vector<Step>& steps, const SensorMemory::Identity& meant,
                  const SensorMemory::Identity& before);

    using TextWrite = SensorMemory::TextWrite;
    // The bytes of a text cell. The cell is read first ("K14 6"); a cell
    // that cannot be read is not written. Then, with a model-2 master unit,
    // one bulk write ("L14 06 A5", then the bytes), else one "W" command a
    // byte; then the cell is read back whole and compared. When it holds
    // part of the new bytes, the old ones are written back the same way and
    // the cell read once more.
    TextWrite writeText(int64_t address, std::string_view bytes);

    using TCWrite = SensorMemory::TCWrite;
    // The temperature coefficient: written ("W0A 2D"), read back ("EA") and compared with the value
    // written; once the unit holds it, the sensor object takes it and the
    // present temperature becomes the unit's reference temperature
    // (SensorLink::zeroTempCompensation), which must be written too.
    TCWrite writeTC(int64_t value);

    // The calibration texts, in the order given, each one whatever became of
    // the one before (unless the link was lost), then the temperature
    // coefficient when one is given, tried once more 50 ms later when the
    // first try failed. A text the unit confirmed, or a cell it was read
    // back to hold in part, becomes the sensor object's slope or skew (by the
    // cell's place in the model's layout): the system follows the unit. A
    // cell left holding neither its old value nor the new one turns the
    // sensor lamp to "Calibration Error": the unit needs attention before
    // it is used.
    using CoefficientSteps = SensorMemory::CoefficientWrites;
    CoefficientSteps writeCoefficients(const std::vector<SensorMemory::TextCell>& cells,
                                       std::optional<int64_t> tc);
    // After those writes: the offsets (with the coefficient's cell) and the
    // texts are read again, and each cell's verdict follows that last read
    // (SensorMemory::settled): whole and as meant, written; the old value,
    // not written; anything else, partly written. The unit's notes follow
    // the verdicts (SensorNotes), and the sensor lamp follows the notes: a
    // cell in doubt says "Calibration Error". `tcBefore`: the coefficient
    // the system held before the write.
    void readBack(CoefficientSteps& steps, const std::vector<SensorMemory::TextCell>& cells,
                  std::optional<int64_t> tc, int64_t tcBefore);

    using Null = SensorMemory::NullWrite;
    // Nulls the unit's offsets: clears the corrections and reads the offsets
    // again (SensorLink::zeroCalOffsets), then takes the present temperature
    // as the reference. The sensor lamp says "Calibrating..." meanwhile; a
    // null that worked leaves it as it was before (or ready, when only the
    // cells it mended held it at "Calibration Error"); one whose reference
    // was not written (the unit needs another null before it is used) or
    // whose offsets were not read whole leaves it at "Calibration Error". A
    // reference that may be in doubt is noted for later connections; one
    // read back whole as it was is not.
    Null nullOffsets();

    // Why the notes of the cells could not be kept on disk (before a write:
    // nothing more was written; after its read-back: the unit stays held
    // back until the notes file can be written), with what would mend it;
    // empty when they were.
    const std::string& noteProblem() const { return noteProblem_; }
    // Whether a write was refused because its note could not be kept
    // first, before anything at all was written.
    bool refusedBeforeWriting() const { return refused_ && !notedAny_; }

private:
    // The serial number on the line, byte by byte; none when it could not be read.
    std::optional<int64_t> readSerial();
    // One byte cell by its identity command ("W0F 02", two digits of
    // address as the unit's service commands write them), read back with "E".
    Step writeByte(int64_t address, int64_t value);
    // The bytes by the master unit's road, up to the first command that
    // fails. Answers whether any of them may have reached the cell (a
    // refused command writes nothing; one that heard nothing may have).
    bool sendBytes(int64_t address, std::string_view bytes);
    // The cell's bytes; none when they could not be read.
    std::optional<std::string> readCell(int64_t address, int64_t length);
    // After an exchange that heard nothing from the unit, one quick read
    // ("E" at `address`) shows whether it is still there; when it hears
    // nothing either, the link is given up (cCom::lostUnit). False once the
    // link is down.
    bool stillAnswers(int64_t address);
    // The slope or skew that a text cell at `address` holds for the
    // sensor's model; null for any other cell.
    double* calibrationAt(int64_t address);
    // The one gate of the notes: before the first byte of a write of
    // `cells`, the note that they are being written stands on disk (with
    // `mayCarry`, under each serial number the unit may carry meanwhile).
    // False when it could not be kept: nothing more is written by this
    // writer, and noteProblem() says why.
    bool noteBefore(const std::vector<SensorNotes::Cell>& cells, const std::vector<int64_t>& mayCarry = {});
    bool noted(SensorNotes::Cell cell) const { return noted_.count(cell) > 0; }
    // After the read-back, a cell the write left as it was: the note that
    // stood before its write stands again (as a copy among `among`).
    void putBack(int64_t unit, SensorNotes::Cell cell, const std::vector<int64_t>& among = {});
    // Says, after a read-back, that its notes could not be written.
    void settleProblem(bool written, const std::vector<SensorNotes::Cell>& cells, std::string* error);
    // The unit's notes of the coefficient and of the reference temperature
    // after a write of them.
    void noteCoefficient(const TCWrite& tc);
    void noteReference(const SensorMemory::ReferenceWrite& reference);

    cCom& com_;
    SensorLink& link_;
    LinkLamps& lamps_;
    Clock& clock_;
    const cMaster& master_;
    cSensor& sensor_;
    const SensorMemory::ReadFrom readFrom_;
    std::optional<UnitCheck> check_;
    const SharedFile::Round round_;
    // The cells noted as being written and not yet settled, each with the
    // note that stood before; the unit they were noted under.
    std::map<SensorNotes::Cell, std::optional<SensorNotes::Note>> noted_;
    int64_t notedUnit_ = 0;
    bool notedAny_ = false;
    bool refused_ = false;
    std::string noteProblem_;
};
