#pragma once

#include <QString>
#include <optional>

// The user's folder for settings files, by the XDG base-directory rules:
// $XDG_CONFIG_HOME when it is an absolute path, otherwise ".config" in the home
// folder ($HOME, or the password database's entry when HOME is unset or not an
// absolute path). Nothing when the user has no usable home folder.
std::optional<QString> userConfigFolder();

// Makes the folder with the parents it lacks, each one the user's alone (0700),
// as those rules ask of the folders a program creates. False when the folder
// is not there afterwards.
bool makeUserFolder(const QString& path);
