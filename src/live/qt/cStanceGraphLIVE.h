#pragma once
// The live stance graph on the walking page: the load of the prosthesis and
// of the opposite leg against body weight, from the current frame of the live
// record. It keeps nothing between paints.

#include <QWidget>

class cData;

class cStanceGraphLIVE : public QWidget {
    Q_OBJECT
public:
    cStanceGraphLIVE(const cData& live, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const cData& live_;
};
