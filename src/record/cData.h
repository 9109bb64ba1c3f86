#pragma once
// The trial record: one trial's set-up header, the frame being decoded, up to
// six recorded steps with all their samples plus the average step, the state of
// step detection and of the gyroscope integration, per-step maxima, symmetry,
// include flags and statistics.
//
// The live record is fed by the stream; each trial window owns a record filled
// from a record file or from the hand-over of the live record.
//
// Step layout: step s (1 to 5) holds its stance in columns 1 to STANCEindex(s)
// and after it the swing that follows the stance of step s + 1; the swing after
// the first stance lies in step 0 of the live record; step 6 holds no swing. In
// a trial record, step 0 is the average step. Column 0 is never a stance sample.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "shell/FileAsRead.h"
#include "shell/GlobalsEnums.h"
#include "record/stepStats.h"

class Clock;
class Host;
class RecordObserver;
class SpoolStream;
struct SpoolFileMark;
class ZeroSource;
class cMaster;
class cPrefs;
class cSensor;

// What a record works with: the shared objects of the application (or a
// test's fakes). The zero source is always given (a record no device feeds
// gets a NoZeroSource); the observer may be absent.
struct RecordContext {
    cSensor& sensor;
    cMaster& master;
    const cPrefs& prefs;
    const Globals::DAQmode& datamode;
    Host& host;
    Clock& clock;
    ZeroSource& zeroSource;
    RecordObserver* observer = nullptr;
};

// The context a record holds. Assigning one record to another copies the
// contents only: a record stays on the objects it was made on.
struct OwnRecordContext : RecordContext {
    OwnRecordContext(const RecordContext& context) : RecordContext(context) {}
    OwnRecordContext(const OwnRecordContext&) = default;
    OwnRecordContext& operator=(const OwnRecordContext&) { return *this; }
};

class cData {
public:
    static constexpr int kSteps = 7;      // steps 0 to 6
    static constexpr int kColumns = 301;  // sample columns 0 to 300
    static constexpr int kFrameSlots = 11; // current-frame elements 0 to 10 (samples 0 to 9)
    static constexpr int kLastColumn = 300;
    static constexpr int64_t kLastStep = kSteps - 1; // a trial holds steps 1 to 6

    // dversion of a record that no file has been read into.
    static constexpr int64_t kNoFileVersion = 0;
    // A body weight below 10 kg or a sensor height below 0.1 cm counts as never
    // entered: a new record and init give it the default.
    static constexpr double kDefaultBodyWeight = 40, kLightestBodyWeight = 10;       // kg
    static constexpr double kDefaultSensorHeight = 30, kLowestSensorHeight = 0.1;   // cm

    template <typename T>
    using PerFrame = std::array<T, kFrameSlots>;
    template <typename T>
    using PerStep = std::array<T, kSteps>;
    template <typename T>
    using StepData = std::array<std::array<T, kColumns>, kSteps>;

    // Creates the record with its defaults and runs init.
    explicit cData(RecordContext context);
    // A copy is made on the same objects; assigning a record copies its
    // contents (header, steps, detection and gyroscope state) and keeps the
    // context of the record assigned to: how a recording is put back as it was.
    cData(const cData&) = default;
    cData& operator=(const cData&) = default;

    RecordContext& context() { return ctx_; }
    const RecordContext& context() const { return ctx_; }

    // --- Header ---
    std::string id;
    std::string trialname = "Untitled";
    double trialident = 0; // seconds since 1 January 1904, local wall-clock time
    int64_t prescriptionID = 0;
    Globals::amputationlevel amplevel = Globals::amputationlevel::transtibial;
    Globals::amputationside ampside = Globals::amputationside::left;
    Globals::pyramidorientation Porientation = Globals::pyramidorientation::down;
    double sensorHt = kDefaultSensorHeight; // cm
    double bodywt = kDefaultBodyWeight;     // kg
    double pyrAPOffset = 0, pyrLROffset = 0; // cm
    double gAngleCorrection = 0; // degrees
    std::string FOOTstring, KNEEstring, SUSPENSIONstring, FLAGstring;
    std::string notes;
    double sampleTime = 0;
    int64_t dversion = kNoFileVersion; // version of the record file last read into this record
    std::filesystem::path myFile;
    // The record file this record was last read from or saved into, and the
    // bytes it held then: a save over that file goes ahead only while it
    // still holds them (shell/FileAsRead.h).
    FileAsRead onDisk;
    std::string filename;
    int64_t lastindex = 0;

    // --- Standing snapshot ---
    double LRstanding = 0, APstanding = 0, AXstanding = 0;

    // --- Current frame: samples 0 to 9; element 0 also holds a polled reading ---
    PerFrame<double> LRraw{}, APraw{}, AXraw{};
    PerFrame<double> LRval{}, APval{}, AXval{};
    PerFrame<double> GYROval{};
    PerFrame<Globals::phase> PHASEval{};

    // --- Steps ---
    PerStep<int64_t> STANCEindex{}, SWINGindex{};
    StepData<double> LRstepdata{}, APstepdata{}, AXstepdata{}, GYROstepdata{};
    StepData<Globals::phase> PHASEstepdata{};
    PerStep<std::array<int64_t, 2>> dataIndex{}; // stance and swing counts by which a read record is walked
    PerStep<bool> includestep{};
    PerFrame<double> LRmax{}, APmax{}, AXmax{}; // indexed by step
    double MAXLRmax = 0, MAXAPmax = 0, MAXAXmax = 0;
    PerFrame<double> IPSILATERALsymmetry{}, CONTRALATERALsymmetry{}; // by step; 0 the mean
    std::shared_ptr<const stepStats> stats;

    // --- Step detection ---
    int64_t StanceComplete = 0;
    int64_t stancecount = 1;
    int64_t samplecount = 0;
    int64_t swingcount = 0;
    double stanceDuration = 0;
    double stanceMaxT = 0, stanceMinT = 0;
    bool inStance = false, inswing = false, endstance = false;

    // --- Gyroscope ---
    double gAngle = 0;     // degrees, within -180 to 180
    double gHeading = 0;   // radians
    double gInstantRate = 0;
    double gOffset = 0;
    double gyroAccumulator = 0;
    int64_t gyroZeroCount = 0;
    bool zeroGyro = false;
    bool trackgyro = false;

    // --- Stream and spool ---
    int64_t packets = 0;
    bool doFirstCorrection = false;
    // Some figures of this recording were decoded while no zero of this unit
    // was taken at this connection: the recording, and the trial handed over
    // from it, say they are not zeroed. A new recording (init) starts without.
    bool notZeroed = false;
    std::filesystem::path spoolfile;
    std::shared_ptr<SpoolStream> spoolTOS;
    // The file spoolTOS writes, or last wrote, and how far (SpoolStream.h).
    std::shared_ptr<const SpoolFileMark> spoolMark;

    // --- Kept but read by nothing ---
    PerFrame<int64_t> midstancecount{};
    PerStep<double> AngleMax{};
    int64_t stanceLastT = 0;
    std::array<bool, 5> tFlag{};
    std::array<double, 5> stanceTime{};
    double AVGLRmax = 0, AVGAPmax = 0, AVGAXmax = 0;
    double lrcorrsaved = 0, apcorrsaved = 0, axcorrsaved = 0;
    double StartTime = 0, startMicroseconds = 0;
    int64_t writecount = 0;

    // --- The record ---
    // Resets for a new recording: stance limits from the cadence setting, the
    // step counters, the angle, the symmetry values, the smallest body weight
    // and sensor height, the sample time from the master unit. The samples of
    // the previous trial stay, hidden by StanceComplete 0.
    void init();
    // Default include flags: the first and last recorded steps and the average are left out.
    void initincludelist();
    // The include flags from the step list's check boxes: row 0 the average step,
    // row s step s; rows beyond StanceComplete are not read.
    void updateincludelist(std::span<const bool> rowChecks);
    // Whether step i is included; false for a step outside 0 to 6.
    bool StepActive(int64_t i) const;
    // The last recorded step: StanceComplete, held to the steps a record
    // holds (a damaged file may claim more). Below 1 while none is recorded.
    int64_t lastRecordedStep() const { return StanceComplete < kLastStep ? StanceComplete : kLastStep; }
    // Stance and swing shares of each step, and their means over the steps
    // initincludelist includes.
    void logsymmetry();
    // "Usable Steps = n", or "Looking For Steps..." before the first step;
    // " (Not Zeroed)" follows while the recording holds figures not zeroed.
    std::string StepsStr() const;

    // --- Decoding (the stream frame and a polled reading) ---
    void parseStream(std::string_view frame, bool update);
    void calcMF(int k);
    void calcAngle(double word);
    void parseMeasure(std::string_view reply);

    // --- Detection ---
    void stanceState();
    void standingsnapshot();

    // --- Statistics ---
    void CalcStepStats();

    // --- Zeroing ---
    // What became of a zeroing: taken; refused, the limb being loaded
    // (nothing changed); or no present reading (the failed poll has said so,
    // and only the gyroscope's zeroing restarted).
    enum class ZeroOutcome { taken, loaded, unread };
    // The one gate of every zero (Reset Zero, the Control menu's, the
    // connection's first frames): the present loads are read (while the
    // master unit streams its latest frame holds them, otherwise one reading
    // is polled) and taken as the new no-load point only when the limb is
    // unloaded by Zeroing::zeroAllowed. A zero taken marks the corrections
    // as this unit's zero of this connection (cSensor::zeroed).
    ZeroOutcome zeroCorrections();
    void zeroAngle();
    // A new connection: no zero of this unit is taken yet.
    void forgetZero();
    // Element 0's moments against the sensor unit's own calibrated zero, in
    // Nm, the medial-lateral one signed as LRval: the loads on the limb
    // whatever zero was taken before. A zeroing makes them the corrections.
    struct Moments {
        double lr = 0, ap = 0;
    };
    Moments uncorrectedMoments() const;
    // Element 0's axial force against the sensor unit's own calibrated zero, in kg.
    double uncorrectedAxial() const;

private:
    // Stores stance samples; false when the stance would outgrow its step and was dropped.
    bool grabStanceData(int first, int last);
    void grabSwingData(int first, int last);
    void flushStance();
    void zeroLR();
    void zeroAP();
    void zeroAx();
    // Where the loads a zeroing takes come from: the stream's latest frame,
    // one reading polled from the sensor unit, or none (the poll failed, was
    // reported, and element 0 keeps what it held).
    enum class ZeroReading { streamed, polled, unread };
    // Has element 0 hold the present loads: while the master unit streams,
    // its latest frame already does; otherwise one reading is polled.
    ZeroReading readPresentLoads();
    // Raises the corrections by element 0's loads, so that they read as no
    // load (nothing for an unread reading), and restarts the gyroscope's zeroing.
    void takeZero(ZeroReading from);
    // The connection's zero on the stream's first frames, through the gate.
    void firstCorrection();
    // The two calibrated moments of element k from its raw counts.
    void calibrateMoments(int k);
    // The same before the zero corrections and the pyramid's orientation.
    Moments calibratedMoments(int k) const;
    void report(const std::string& text);

    OwnRecordContext ctx_;
};
