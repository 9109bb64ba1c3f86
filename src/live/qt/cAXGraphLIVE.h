#pragma once
// The live axial-force bars on the standing page: the load on the prosthesis
// (the first sample of the current frame), the rest of the body weight, the
// standing snapshot's band and a scale in kg, lb or percent of body weight.
// It keeps nothing between paints; the readout above it is the window's.

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include "live/AxialBars.h"

class cData;
class cPrefs;

class cAXGraphLIVE : public QWidget {
    Q_OBJECT
public:
    cAXGraphLIVE(const cData& live, const cPrefs& prefs, QWidget* parent = nullptr);

    // The unit menu under the bars, whose row the scale reads in: weight, or
    // percent of body weight. Without a menu the scale reads in weight.
    void setRowMenu(QComboBox* menu) { rowMenu_ = menu; }
    Live::WeightRow row() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const cData& live_;
    const cPrefs& prefs_;
    QPointer<QComboBox> rowMenu_;
};
