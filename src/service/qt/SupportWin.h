#pragma once
// The technical support information window: a read-only page, in three
// columns (software, master unit, sensor unit), of what the system knows of
// the two units at the moment the window is made. It sends nothing to the
// units and is never filled again: a support call reads one snapshot.
//
// At most one is open: SupportWin::instance() answers the open one, or
// makes, fills and shows a new one (the Help menu's item brings it forward).

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "service/ServiceFill.h"
#include "shell/qt/Anchors.h"

class QLabel;
class QLineEdit;
class cData;
class cMaster;
class cPrefs;
class cSensor;

class SupportWin : public QMainWindow {
    Q_OBJECT
public:
    struct Parts {
        const cMaster& master;
        const cSensor& sensor;
        const cData& live;
        const cPrefs& prefs;
        // The link's connection (cCom::connection): the window shows the
        // sensor unit's values read at it, and no other.
        uint64_t connection;
    };

    // The open support window; else a new one, made from `parts`, filled and
    // shown. `dress` is given a new window before it shows (its menu bar).
    static SupportWin* instance(const Parts& parts, const std::function<void(SupportWin*)>& dress = {});
    // The open one, or null.
    static SupportWin* openWindow();

    explicit SupportWin(const Parts& parts, QWidget* parent = nullptr);
    ~SupportWin() override;

    // Fills the master-unit column, then the sensor-unit column, once.
    void Event_Open();
    void UpdateMaster();
    void UpdateDV();

    // A control by its name; null for none.
    QWidget* control(std::string_view name) const;
    QWidget* content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill(const Service::Fill& texts);

    Parts parts_;
    QWidget* content_ = nullptr;
    Anchors anchors_;
    std::map<std::string, QWidget*, std::less<>> controls_;
    static QPointer<SupportWin> open_;
};
