#pragma once
// The sensor service window "Sensor Properties": the sensor unit's identity,
// zero offsets and calibration, one polled reading raw and converted, and,
// in service mode (Shift with Alt or Control held as it opens), the three
// buttons that null the offsets and write identity and calibration into the
// unit's memory.
//
// It talks to the unit only through the device link and shows only what the
// shared objects hold: after a write it shows what the unit was read back to
// hold. Every operation runs to its end before the next input is handled
// (the link blocks the event loop); a button is disabled while its operation
// runs, and a press that arrives within 1/6 s of the end of an operation was
// made during it and is swallowed, so no write is run twice by accident.
//
// A field whose value the unit could not be read back to hold after a write
// (the link was lost, or the read failed) shows what the system holds, in
// amber, with a tip that says so, until a read of the unit shows it again.
// A value the connection (or the window's own Read Properties) could not read
// from the unit at all stands empty, in amber, with a tip that says it could
// not be read: never a 0, never the value of the unit connected before; and
// Write EEPROM writes it only when a value is typed into it.
// The fields no write takes (zero points, temperature offset, the reading)
// are grey.
//
// The window knows the unit (its serial number) and the connection its
// values were read from. Once the link has connected again, with the window
// open, every field is marked as not read from the unit connected now, and
// its writes are refused, naming both serial numbers, until Read Properties
// has read the unit again; every write also reads the serial number on the
// line first (SensorWriter::unitCheck) and writes nothing into another unit.
//
// At most one is open, on its own: the preferences window's sensor button
// (App::openSensorService) opens it or brings the open one forward, and it
// stays open when the preferences close.

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "service/ServiceFill.h"
#include "service/ServicePlan.h"
#include "shell/qt/Anchors.h"

class Clock;
class DeviceLink;
class Host;
class QLabel;
class QLineEdit;
class QPushButton;
class SensorWriter;
class cData;
class cMaster;
class cPrefs;
class cSensor;

class sensorWin : public QWidget {
    Q_OBJECT
public:
    // The keys held as the window opens.
    using ModifierSource = std::function<Qt::KeyboardModifiers()>;

    struct Parts {
        DeviceLink& link;
        cSensor& sensor;
        cMaster& master;
        cData& live;
        const cPrefs& prefs;
        Host& host;
        Clock& clock;
        ModifierSource modifiers = {}; // empty: the keyboard's state now
        // Pauses acquisition as opening the window did; run before an
        // operation when the stream has started again since (a new
        // connection starts it), so that no frame mixes with the unit's answers.
        std::function<void()> pauseData = {};
    };

    // The open window, brought forward (in service mode too when the keys
    // held now ask for it); else a new one, made from `parts`.
    static sensorWin* instance(const Parts& parts);
    // The open one, or null.
    static sensorWin* openWindow();

    // Made visible at once (the open event runs as it shows), with `parent`
    // as its parent window; it is deleted when closed.
    explicit sensorWin(const Parts& parts, QWidget* parent = nullptr);
    ~sensorWin() override;

    // The tick count at which the last "Read Properties" finished (0 in a new window).
    int64_t refreshenabledtime = 0;

    // --- Actions ---
    void readadcbtn_Action();
    void readoffbtn_Action();
    // True swallows a press on "Read Properties" (or on any button: see above).
    bool readoffbtn_MouseDown(int x, int y);
    void nulloffbtn_Action();
    void changeTCbtn_Action();
    void PushButton1_Action();

    // --- Reading and showing ---
    // Each answers whether the unit was read.
    bool refreshID();
    bool refreshoffsets();
    bool refreshcoefficients();
    void refreshvalues();
    void showID();
    void showoffsets();
    void showcoefficients();
    void showValues();

    // --- Writing ---
    // The identity fields into the unit; false (after saying what was and
    // was not written) when any cell was not. A write read back whole says
    // "Identity saved to Dorvan." in a message window that leaves the work going on.
    bool writeID();
    // Slopes, skew and temperature coefficient into the unit, corrections
    // into the system, then everything read back and shown; "Calibration
    // saved to Dorvan." when every cell was read back as written.
    void writeCoefficients();

    // Whether a field shows the system's copy of a value the unit was not
    // read back to hold after the last write (or a reading taken before the
    // link was lost).
    bool isNotReadBack(std::string_view field) const;
    // Whether a field shows a cell in doubt: one the unit's notes name (left
    // partly written or unconfirmed by an earlier write, maybe in an earlier
    // run), or a text that holds no number (or a slope of 0).
    bool isInDoubt(std::string_view field) const;
    // Whether a field shows a value read at an earlier connection, not from
    // the unit connected now.
    bool isFromEarlierConnection(std::string_view field) const;
    // Whether a field stands empty for a value of the unit that the
    // connection could not read (its read failed, or never ran): it is
    // written only when a value is typed into it.
    bool isUnread(std::string_view field) const;
    // Marks every field read at an earlier connection once the link has
    // connected again (the window looks a few times a second, and before
    // each operation).
    void showConnection();

    // The controls, by their names.
    QPushButton *readadcbtn = nullptr, *nulloffbtn = nullptr, *readoffbtn = nullptr, *changeTCbtn = nullptr,
                *PushButton1 = nullptr;
    QLineEdit *serialnum = nullptr, *modelnum = nullptr, *revnum = nullptr, *calnum = nullptr;
    QLineEdit *lrfld = nullptr, *apfld = nullptr, *axfld = nullptr, *tempfld = nullptr;
    QLineEdit *lrfldA = nullptr, *apfldA = nullptr, *axfldA = nullptr, *skewfld = nullptr, *tcfield = nullptr;
    QLineEdit *lrfldB = nullptr, *apfldB = nullptr, *axfldB = nullptr;
    QLineEdit *LRRaw = nullptr, *APRaw = nullptr, *AXRaw = nullptr, *TempRaw = nullptr;
    QLineEdit *lrVal = nullptr, *apVal = nullptr, *axVal = nullptr, *tempval = nullptr;
    QLabel *lrunits = nullptr, *apunits = nullptr, *axunits = nullptr, *tempunits = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A window closed while an operation waits for a message's answer (a
    // screen reader's press, Quit) is deleted once the operation has ended:
    // the operation goes on in it, through the link's code, after the message.
    bool event(QEvent* event) override;

private:
    void Event_Open();
    // The three service buttons, when `keys` ask for service mode.
    void showServiceButtons(Qt::KeyboardModifiers keys);
    // The reads of the unit; each clears the marks of the fields it fills.
    bool readID();
    bool readOffsets();
    bool readCoefficients();
    void markNotReadBack(const std::vector<std::string_view>& fields, const QString& why = {});
    // A read of the unit connected now: its fields lose the marks that say
    // they were not read from it (not read back, or read at an earlier connection).
    void clearNotReadBack(std::span<const std::string_view> fields);
    // A writer of the unit the fields were read from.
    SensorWriter writer();
    // After an operation that heard nothing of the unit for two exchanges:
    // the link is given up, as every operation gives it up, and the reading
    // is marked as taken before. Answers whether the link is still up.
    bool stillConnected();
    // Marks the cells in doubt (the unit's notes, texts that hold no
    // number), and clears the marks of those no longer so.
    void showDoubt();
    // Of `fields`, empties and marks those whose value the connection has
    // not read from the unit, and clears the mark of those it has.
    void showUnread(std::span<const std::string_view> fields);
    // The one message of a write, and its marks.
    void say(const Service::Said& said, bool linkLost);
    // Copies a fill into the fields of those names, then repaints at once.
    void fill(const Service::Fill& texts);
    // Runs `run` with `button` disabled, then notes when it ended, from
    // which the press guard swallows the presses made while it ran.
    void runWhileDisabled(QPushButton* button, const std::function<void()>& run);
    std::string decimalPoint() const;
    int64_t units() const;
    Service::CalibrationTexts calibrationTexts() const;

    Parts parts_;
    Anchors anchors_;
    std::map<std::string, QWidget*, std::less<>> controls_;
    // What the slope and skew fields showed last, so that an untouched one is not rewritten.
    Service::CalibrationTexts shown_;
    int64_t lastOperationEnd_ = 0;
    // A marked field: why, and the palette it had before.
    struct Mark {
        QString notReadBack;
        QString doubt;
        QString earlier; // read at an earlier connection
        QString unread;  // not read from the unit at this connection
        QPalette palette;
    };
    Mark& markOf(const std::string& name);
    // Shows a field's mark as its reasons stand, and forgets a mark without one.
    void refreshMark(const std::string& name);
    std::map<std::string, Mark, std::less<>> marks_;
    // Operations running, and a deletion held back until they have ended.
    int running_ = 0;
    bool deleteWhenDone_ = false;
    static QPointer<sensorWin> open_;
    // The last polled reading; none before the first.
    Service::Reading polled_{.counts = false, .temperature = false};
    // The unit and the connection the fields were read from, and the
    // connection whose marks they show.
    SensorMemory::ReadFrom source_;
    uint64_t markedFor_ = 0;
};
