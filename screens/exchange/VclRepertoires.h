// The folder pickers of the import dialogs: a list of the mounted volumes and a list of the
// folder tree of the current folder (its ancestors, itself, then its sub-folders, names as
// the file system spells them). A double click or Enter on a folder makes it current.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>

#include <functional>

class TDirectoryListBox : public QListWidget {
 public:
  explicit TDirectoryListBox(QWidget* Parent = nullptr);

  const QString& Directory() const { return FDirectory; }
  // Makes an existing folder current and fires OnChange; false (nothing changed) otherwise.
  bool SetDirectory(const QString& Chemin);

  std::function<void()> OnChange;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void Remplir();
  void Ouvrir(QListWidgetItem* Item);
  QString FDirectory;
};

class TDriveComboBox : public QComboBox {
 public:
  explicit TDriveComboBox(QWidget* Parent = nullptr);

  // The volumes again, the one that holds Chemin selected.
  void Actualiser(const QString& Chemin);
  QString Drive() const;

  // A volume chosen by the user.
  std::function<void(const QString& Racine)> OnChange;

 private:
  bool FMiseAJour = false;
};
