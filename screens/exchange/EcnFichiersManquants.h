// The window that lists the GEP files missing from a folder (the absences import).
#pragma once

#include <QDialog>

class QPushButton;
class TVekSortedStringList;

class TFicheFichiersManquants : public QDialog {
 public:
  explicit TFicheFichiersManquants(const QString& Titre, QWidget* Parent = nullptr);

  TVekSortedStringList* ListeFichiersManquants;
  QPushButton* BoutonFermer;
};

// Shows the missing-file table modally under the given caption.
void AfficherFichiersManquants(const QString& Titre);
