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
// The race's template memo saved, a moment after typing and when it is
// left: the race record stored, and YourRace's template into its file.
void SaveRaceTemplateMemo(Session& session);

}  // namespace zunt
