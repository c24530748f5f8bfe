// The help window "Aide" of the comment entry: one page with the assistant, one without, chosen
// by two buttons; the button of the page shown reads red.
#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class TFicheAideAppreciation : public QDialog {
 public:
  explicit TFicheAideAppreciation(QWidget* Parent = nullptr);

  // Avec (the page with the assistant), Sans (without).
  enum Page : int { PageAvec = 0, PageSans = 1 };
  std::array<QPushButton*, 2> BtnPages{};
  QLabel* Texte;
  QPushButton* BtnFermer;

  void AfficherPage(int Numero);
  int PageAffichee() const { return FPage; }

 private:
  int FPage = PageAvec;
};

// Shows the help modally, on the page of the way comments are entered now.
void AfficherAideAppreciation();
