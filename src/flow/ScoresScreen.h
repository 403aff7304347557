// The SCORES screen over the title: the ten best games, each with its score and date, how far it
// got and the continues it took. Z on a game watches its replay and comes back here; X goes back
// to the title.
#pragma once

#include <string>
#include <vector>

#include "app/TopTenFile.h"
#include "flow/Menu.h"
#include "task/Task.h"

class CScoresScreen : public CMover {
public:
    CScoresScreen();
    int Move() override;
    void Draw() override;

    std::vector<CTopTenRow> Rows;
    CMenu Menu;
    std::string Note; // one line under the table: why a game can't be watched, what a watch met

private:
    void Watch();
};
