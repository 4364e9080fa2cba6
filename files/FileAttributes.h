#pragma once

#include <QString>

// Gives the open file `to` the owner, group and extended attributes (the ACL
// among them) of the file at `from`, links followed, as far as the system lets
// the user: root may give any owner, a user only a group it belongs to. What
// the system refuses stays as the new file was made; that is no failure.
void copyOwnerAndAttributes(const QString& from, int to);
