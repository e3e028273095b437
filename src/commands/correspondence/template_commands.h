#pragma once
// The commands of the two letter-template memos.

namespace zunt {

class Session;

// Double-click on the game's template memo: the default template, after a
// question when the memo holds something.
void DefaultTemplateOnGameMemo(Session& session);
// Double-click on the race's template memo: the game's template, or the
// default one when the game has none.
void DefaultTemplateOnRaceMemo(Session& session);
// Leaving the race's template memo: YourRace's template goes to its file.
void LeaveRaceTemplateMemo(Session& session);

}  // namespace zunt
