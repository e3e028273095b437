#pragma once
// The functions the verb table names, one file a subsystem as in
// commands/. A writing verb's function only reads its words (throwing
// WrongCommand, or MyInvalid for input it refuses); its work runs later on a
// session.
#include "shell/verb_table.h"

namespace zunt::verbs {

// report_verbs.cpp
int Identify(const VerbCall& call, const Workspace& workspace, Console& c);
int Header(const VerbCall& call, const Workspace& workspace, Console& c);
int Players(const VerbCall& call, const Workspace& workspace, Console& c);
WritingVerb Import(const VerbCall& call);
WritingVerb Receive(const VerbCall& call);

// stats_verbs.cpp
int Stats(const VerbCall& call, const Workspace& workspace, Console& c);

// order_verbs.cpp
WritingVerb NewOrder(const VerbCall& call);
int ListOrders(const VerbCall& call, const Workspace& workspace, Console& c);
WritingVerb Join(const VerbCall& call);

// correspondence_verbs.cpp
WritingVerb IncomingLetter(const VerbCall& call);
WritingVerb NewLetter(const VerbCall& call);
WritingVerb ReplyLetter(const VerbCall& call);
WritingVerb IncomingWall(const VerbCall& call);
WritingVerb NewWall(const VerbCall& call);
WritingVerb IncomingTeam(const VerbCall& call);
WritingVerb NewTeam(const VerbCall& call);
WritingVerb NewTreaty(const VerbCall& call);
WritingVerb ExportTreaties(const VerbCall& call);
WritingVerb ExportLetters(const VerbCall& call);

// schedule_verbs.cpp
int ListTurns(const VerbCall& call, const Workspace& workspace, Console& c);
WritingVerb AddReminder(const VerbCall& call);
int ListReminders(const VerbCall& call, const Workspace& workspace, Console& c);

// backup_verbs.cpp
extern const QString kVerifyFlag;
int Backup(const VerbCall& call, const Workspace& workspace, Console& c);
int Restore(const VerbCall& call, const Workspace& workspace, Console& c);

// search_verbs.cpp
int Search(const VerbCall& call, const Workspace& workspace, Console& c);

}  // namespace zunt::verbs
