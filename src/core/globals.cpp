/*
 * Gives the program's one database connection, created on first call.
 */
#include "core/globals.h"

namespace ebrix {

Datenbank& datenbank() {
  static Datenbank db;
  return db;
}

}  // namespace ebrix
