// Finding the actors that the trace, the world hash and the tools follow by themselves: the final
// boss, the CEO shield, the ending's controller, the CONTINUE? screen, the title and the screens
// over it, each while it exists.
#pragma once

class CContinue;
class COptionsScreen;
class CPracticeScreen;
class CReplaysScreen;
class CScoresScreen;
class CTitle;
class CEnding;
class CEnemy01;
class CShieldCEO;
class CWorld;

// The first living enemy of type 45 in the enemy list, or null.
const CEnemy01* FinalBoss(const CWorld& world);
// The first shield in its list, or null.
const CShieldCEO* Shield(const CWorld& world);
// The ending's controller in the system list, or null.
const CEnding* Ending(const CWorld& world);
// The CONTINUE? screen in the game-system list, or null.
const CContinue* ContinueScreen(const CWorld& world);
// The title in the system list, or null.
const CTitle* TitleScreen(const CWorld& world);
// The screen of that kind open over the title, in the game-system list, or null.
const CPracticeScreen* PracticeScreen(const CWorld& world);
const CReplaysScreen* ReplaysScreen(const CWorld& world);
const CScoresScreen* ScoresScreen(const CWorld& world);
const COptionsScreen* OptionsScreen(const CWorld& world);
