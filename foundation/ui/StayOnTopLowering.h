#pragma once
// While a modal box or dialog of the program is open, the program's own stay-on-top windows (the
// earlier-editions viewer, the heap window) are lowered to ordinary windows, so that none of
// them lies over the box the user has to answer; when the last modal box closes they are put on
// top again where they were. A window the modality blocks stays in sight under the box, which
// says by being on top why that window does not answer now.

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class StayOnTopLowering : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application while the object lives.
    explicit StayOnTopLowering(QObject* parent = nullptr);
    ~StayOnTopLowering() override;

    // The windows lowered now.
    QList<QWidget*> lowered() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lowerFor(QWidget* modal);
    void restoreWhenNoModalLeft();

    QList<QPointer<QWidget>> lowered_;
};
