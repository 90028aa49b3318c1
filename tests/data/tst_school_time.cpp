#include "school_time.h"

#include <QTest>

class TestSchoolTime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QCOMPARE(SchoolTime::offsetHours(SchoolTime::utc(2025, 1, 1)), 1); }
};

QTEST_GUILESS_MAIN(TestSchoolTime)
#include "tst_school_time.moc"
