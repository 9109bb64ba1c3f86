#pragma once
// The sensor unit's readings through the master unit: its identity, its
// calibration texts, zero offsets and temperature, a single polled
// measurement, the clearing of the zero corrections and the writing of the
// temperature-compensation reference. init runs them at every connection and
// shows each stage on the sensor lamp.
//
// The values land in the one cSensor; the pauses between commands pace the
// units and are part of the protocol. It needs no record: it is the live
// record's zero source, so it is made before the record, and a polled
// reading is decoded into the record that asks for it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/cSensor.h"

#include "record/ZeroSource.h"

class Clock;
class Host;
class LinkLamps;
class SensorNotes;
class cCom;
class cData;

class SensorLink final : public ZeroSource {
public:
    // What readParam answers when a byte could not be read; the offsets then
    // hold it too.
    static constexpr double kUnreadParam = -9999;
    // The temperature taken when the unit does not report one, degrees C.
    static constexpr double kAssumedTemperature = 25;

    SensorLink(cCom& com, LinkLamps& lamps, Clock& clock, Host& host, cSensor& sensor, SensorNotes& notes);

    // The connection sequence: identity, temperature, calibration, then the
    // corrections are cleared and the offsets read. True when identity and
    // calibration were read; the caller then shows the sensor unit ready,
    // and checkAtConnection says what else went wrong. Nothing held from an
    // earlier connection counts as read from the unit on the line: every
    // value is unread until its read succeeds. What goes wrong is said
    // once: when identity or calibration could not be read, here, in one
    // message with what the link said meanwhile (and the lamp says "ID
    // Error" or "Calibration Error"); otherwise by checkAtConnection.
    bool init();
    // Model, revision, calibration number and serial number (block reads).
    bool readID();
    // The four calibration texts of the unit's layout.
    bool readCalSlopes();
    // Two memory bytes at address and address + 1 as one number (at address
    // 8 the 8.8 reference temperature); kUnreadParam when a read failed.
    double readParam(int64_t address);
    // The three zero offsets, the reference temperature and its coefficient.
    bool readCalOffsets();
    // The unit's temperature from "T"; kAssumedTemperature when the command fails.
    void checkTemp();
    // One polled measurement ("S", "T", "M") into element 0 of `into`, and
    // its raw counts into the sensor unit's present reading; false (after the
    // alert "Unable to read Dorvan.") when it could not be read, or when its
    // reply was not three counts in range (the alert then names the reply),
    // and `into` and the present reading keep what they held.
    bool readADC(cData& into) override;
    // Clears the corrections and the skew, powers the analog system, and
    // reads the offsets; true when all of it was answered.
    bool zeroCalOffsets();

    // Whether this connection read `value` from the unit on the line (or a
    // write's read-back found it there): only such a value is the unit's.
    bool isRead(SensorValue value) const;
    // The unit's values this connection has not read, in the order it reads them.
    std::vector<SensorValue> unread() const;
    // The name a message gives a value: "serial number", "LR Coefficient A", ...
    static std::string valueName(SensorValue value);
    // The serial number of the unit on the line, when this connection read it.
    std::optional<int64_t> serialRead() const;
    // Whether this connection's own steps ran whole: the connection reached
    // the zeroing, and the unit answered its power-up and its temperature
    // compensation. Only a new connection makes up for them.
    bool prepared() const;
    // Whether the unit on the line was read whole at this connection and its
    // steps ran: until then no stream starts (mayBeUsed).
    bool readWhole() const { return prepared() && unread().empty(); }
    using Reference = SensorMemory::ReferenceWrite;
    // Takes the present temperature as the unit's new reference
    // temperature: its whole degrees ("W08") and 256ths ("W09"), then "S".
    // A refused or unanswered command ends the writing there, so that no
    // half of a new value follows a refused one; then the two cells are read
    // back, and the sensor object's reference is what they hold. Says
    // nothing of its own: the caller reports a reference that was not written.
    Reference zeroTempCompensation();

    // Whether the last checkTemp read the temperature from the unit.
    bool lastTempRead = false;
    // What the last reads found: each calibration text's bytes by address
    // (none for a cell whose read failed or was not reached), and the
    // coefficient's cell.
    std::map<int64_t, std::string> calTexts;
    std::optional<int64_t> tcRead;
    // The texts of the unit's layout, as last read, that begin with no
    // number (erased bytes read as a slope of 0), and the slopes that read
    // exactly 0, which calibrate nothing (every load would read as none):
    // their addresses. A skew of 0 is a calibration like any other.
    std::vector<int64_t> textsWithoutNumber() const;

    // The cells of the connected unit that need writing again, one line
    // each: its notes, its texts that hold no number, and any value in doubt
    // when a damaged notes file may have held a note of it.
    std::vector<std::string> attention() const;
    // Whether the connected unit may be used, so that a stream may start:
    // its sensor lamp ready (not "Calibration Error", a failed read or a unit
    // not read), read whole at this connection (readWhole) and no cell of it
    // needing attention.
    bool mayBeUsed() const;
    // Why it may not, in the words the connection uses: the cells to write
    // again, else the values this connection could not read, else what the
    // sensor lamp says; "" when it may.
    std::string whyNotUsable() const;
    // At the connection, once identity and calibration were read: the notes
    // are read again from disk (copies of the unit's notes under serial
    // numbers it was not found to carry go), and while any cell needs
    // attention, or the unit was not read whole (readWhole), the sensor lamp
    // says "Calibration Error". One message says what the link said during
    // the connection, names the cells to write again and the values that
    // could not be read, and says any damaged notes file that stands,
    // whichever unit connects. True when nothing needs attention and the
    // unit was read whole.
    bool checkAtConnection();
    // After a write or a read: the sensor lamp follows the cells. While any
    // needs attention, the unit is not read whole (readWhole), or the caller
    // knows it to be `inDoubt`, it says "Calibration Error"; once none of
    // that holds, a lamp that they held there shows the unit ready again. A
    // lamp that the connection's own failure left at "ID Error" or
    // "Calibration Error" stays: only a new connection mends that.
    void showAttention(bool inDoubt = false);
    SensorNotes& notes() { return notes_; }

private:
    // "The sensor unit 01234"; "The sensor unit" when this connection did
    // not read its serial number.
    std::string unitName() const;
    // What the connection could not do, one line each ("Not read: ..."),
    // after a line that says what it means; empty when it was read whole.
    std::vector<std::string> connectionFailures() const;
    // The zeroing: which of its steps were answered; each failure is said
    // unless `quiet` (the connection says them its own way).
    struct Zeroing {
        bool powered = false, compensated = false, read = false;
    };
    Zeroing zeroing(bool quiet);
    // The message that names the cells to write again, one line each.
    std::string attentionText(const std::vector<std::string>& lines) const;
    // Shows a failed step on the sensor lamp, or says it, unless the port
    // went away under it: the loss has said all there is to say.
    void sensorError(const std::string& text);
    void say(const std::string& text);
    void alert(const std::string& text);

    cCom& com_;
    LinkLamps& lamps_;
    Clock& clock_;
    Host& host_;
    cSensor& sensor_;
    SensorNotes& notes_;
    // The sensor lamp says "Calibration Error" because of cells in doubt or
    // values not read since the connection (not because the connection's
    // identity or calibration read failed).
    bool heldBack_ = false;
    // The connection whose steps ran whole (prepared); 0: none.
    uint64_t preparedAt_ = 0;
    // What the link said during the connection's reads, said with the
    // connection's one message.
    std::vector<std::string> connectionSaid_;
};
