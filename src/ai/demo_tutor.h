#pragma once

#include "tutor_search.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QString>
#include <QStringList>

// The tutor of the sample school while no key is stored: canned replies
// built from the sample homework, streamed like a real answer, and a canned
// web answer with sources. Nothing is sent anywhere.
namespace DemoTutor {

QString reply(bool polish);
// The text in pieces of three words (with their blanks), 25 ms apart.
QCoro::AsyncGenerator<QString> stream(QString text);
// A word and its following blanks, or a run of blanks.
QStringList _tokens(const QString &text);
// Whether the sample web answer is shown instead.
bool wantsSearch(const QString &question);
// The sample web answer, after a moment.
QCoro::Task<TutorSearchAnswer> searchAnswer(bool polish);
TutorSearchAnswer _searchAnswerNow(bool polish);

} // namespace DemoTutor
