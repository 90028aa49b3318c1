#pragma once

#include "screen_model.h"

#include "ai_store.h"
#include "app_state.h"

#include <QCoroTask>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One assignment's detail page: the summary and hand-in lines from the
// record the state holds, and the instructions, feedback and saved answer
// downloaded from the school. A download that fails keeps what was shown and
// offers a retry; a download that comes back after the page moved on to
// another assignment (or closed) is dropped.
class HomeworkDetailModel : public ScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    // Whether the tutor answers: a key is saved, or the sample school is shown.
    Q_PROPERTY(AiStore *ai READ ai WRITE setAi NOTIFY stateChanged)
    Q_PROPERTY(QString homeworkId READ homeworkId WRITE setHomeworkId NOTIFY homeworkIdChanged)

    Q_PROPERTY(bool found READ found NOTIFY changed)
    // The short course name, else the full one.
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString course READ course NOTIFY changed)
    Q_PROPERTY(QString dueLine READ dueLine NOTIFY changed)
    Q_PROPERTY(bool late READ late NOTIFY changed)
    Q_PROPERTY(QString extendedText READ extendedText NOTIFY changed)
    Q_PROPERTY(bool isTest READ isTest NOTIFY changed)
    Q_PROPERTY(QString typeLabel READ typeLabel NOTIFY changed)
    Q_PROPERTY(QString grade READ grade NOTIFY changed)
    Q_PROPERTY(bool canFinish READ canFinish NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    Q_PROPERTY(bool starred READ starred NOTIFY changed)
    Q_PROPERTY(QString schoolStatus READ schoolStatus NOTIFY changed)
    Q_PROPERTY(QString firstSubmitted READ firstSubmitted NOTIFY changed)
    // The school's own page of the assignment; empty in the sample school.
    Q_PROPERTY(QUrl schoolPage READ schoolPage NOTIFY changed)
    Q_PROPERTY(QString schoolLinkText READ schoolLinkText NOTIFY changed)
    Q_PROPERTY(QString handInNote READ handInNote NOTIFY changed)

    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    // Said in place of a missing description; empty when nothing is said.
    Q_PROPERTY(QString descriptionNote READ descriptionNote NOTIFY changed)
    Q_PROPERTY(QString author READ author NOTIFY changed)
    Q_PROPERTY(QString feedback READ feedback NOTIFY changed)
    Q_PROPERTY(QString answer READ answer NOTIFY changed)
    Q_PROPERTY(bool tutorAvailable READ tutorAvailable NOTIFY changed)
    // What "Ask tutor" sends: the visible question and the hidden context.
    Q_PROPERTY(QString askLine READ askLine NOTIFY changed)
    Q_PROPERTY(QString askContext READ askContext NOTIFY changed)

public:
    explicit HomeworkDetailModel(QObject *parent = nullptr);

    // A new state also loads the open assignment's detail from it.
    void setState(AppState *state) override;
    AiStore *ai() const { return m_ai; }
    void setAi(AiStore *ai);
    QString homeworkId() const { return m_id; }
    void setHomeworkId(const QString &id);

    bool found() const { return m_homework.has_value(); }
    QString pageTitle() const { return m_pageTitle; }
    QString title() const { return m_title; }
    QString course() const { return m_course; }
    QString dueLine() const { return m_dueLine; }
    bool late() const { return m_late; }
    QString extendedText() const { return m_extendedText; }
    bool isTest() const { return m_isTest; }
    QString typeLabel() const { return m_typeLabel; }
    QString grade() const { return m_grade; }
    bool canFinish() const { return m_canFinish; }
    bool finished() const { return m_finished; }
    bool starred() const { return m_starred; }
    QString schoolStatus() const { return m_schoolStatus; }
    QString firstSubmitted() const { return m_firstSubmitted; }
    QUrl schoolPage() const { return m_schoolPage; }
    QString schoolLinkText() const { return m_schoolLinkText; }
    QString handInNote() const { return m_handInNote; }
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    QString description() const { return m_description; }
    QString descriptionNote() const { return m_descriptionNote; }
    QString author() const { return m_author; }
    QString feedback() const { return m_feedback; }
    QString answer() const { return m_answer; }
    bool tutorAvailable() const { return m_tutorAvailable; }
    QString askLine() const { return m_askLine; }
    QString askContext() const { return m_askContext; }

    // Downloads the detail again; with `refreshHomework` the homework list first.
    Q_INVOKABLE void load(bool refreshHomework = false);
    Q_INVOKABLE void toggleFinished();
    Q_INVOKABLE void toggleStar();
    Q_INVOKABLE void rebuild() override;

Q_SIGNALS:
    void homeworkIdChanged();
    void changed();

private:
    QCoro::Task<void> _load(bool refreshHomework);

    QPointer<AiStore> m_ai;
    bool m_tutorAvailable = false;
    QString m_askLine, m_askContext;
    QString m_id;
    // The last copy of the assignment the state held, kept when a refresh drops it.
    std::optional<Homework> m_homework;
    std::optional<HomeworkDetail> m_detail;
    // Numbers the loads; only the newest may report.
    int m_ticket = 0;

    QString m_pageTitle, m_title, m_course, m_dueLine, m_extendedText, m_typeLabel, m_grade;
    bool m_late = false, m_isTest = false, m_canFinish = false, m_finished = false, m_starred = false;
    QString m_schoolStatus, m_firstSubmitted, m_schoolLinkText, m_handInNote;
    QUrl m_schoolPage;
    bool m_loading = false;
    QString m_errorText, m_description, m_descriptionNote, m_author, m_feedback, m_answer;
};
