#pragma once
// The nine open tables of the program.
#include <QList>

#include "database/schema.h"
#include "database/table.h"

namespace zunt {

struct Tables {
  Table games{schema::Games()};            // TableG
  Table races{schema::Races()};            // TableR
  Table treaties{schema::Treaties()};      // TableTrust
  Table mails{schema::Mails()};            // TableMail
  Table wall{schema::Wall()};              // TableWall
  Table roster{schema::TeamRoster()};      // TableLTeam
  Table team{schema::Team()};              // TableTeam
  Table options{schema::GameOptions()};    // TableOpt
  Table catalogue{schema::OptionCatalogue()};  // TableLOpt

  // The order in which pending edits are stored and the tables closed.
  QList<Table*> InOrder() {
    return {&games, &races, &treaties, &mails, &wall, &roster, &team, &options, &catalogue};
  }
};

}  // namespace zunt
