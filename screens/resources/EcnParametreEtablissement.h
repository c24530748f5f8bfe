// The "Etablissement" tab of the settings dialog: the header printed on documents (logo and
// five lines) and its live preview.
#pragma once

#include "EnTeteEtablissement.h"
#include "KalFichier.h"
#include "ImageApercu.h"
#include "VclCanva.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class TVekSpeedButton;

class TPageEtablissement : public QWidget {
 public:
  explicit TPageEtablissement(QWidget* Parent = nullptr);

  QCheckBox* AffLogoType;
  QLineEdit* CheminDeLImage;
  QPushButton* BtnFormationAC;
  QScrollBar* ScrollW;
  QScrollBar* ScrollH;
  QCheckBox* Proportion;
  QCheckBox* AffTexte;
  QRadioButton* AffichageTexteDroite;
  QRadioButton* AffichageTexteDessous;
  std::array<QLineEdit*, 5> Lignes{};
  QComboBox* Police1;
  QComboBox* Police2;
  std::array<QLabel*, 3> Fonts{};  // Font3 to Font5
  std::array<QComboBox*, 5> Tailles{};
  std::array<QComboBox*, 5> Styles{};
  TVekSpeedButton* Fer_Gauche;
  TVekSpeedButton* Fer_Centrer;
  TVekSpeedButton* Fer_Droit;
  QFrame* Cadre;
  TImageApercu* CadreCanvas;
  // The logo as loaded (the sample picture when the base has none).
  QImage Image1;
  TVekCanvasDestination Destination;

  // Fills the controls from the stored header; only then do the controls store anything.
  void Remplir();
  // Any control of the tab: the record from the controls, then the preview.
  void AffichageTexte();
  void DeterminerLesMaximas();
  void ScrollWChange();
  void ScrollHChange();
  void BtnFormationACClick();
  // Copies that picture as the base's logo; false, with a message, when it cannot be used.
  bool ChoisirLogo(const QString& Fichier);
  // The path field's text copied into the header's logo path.
  void CheminDeLImageChange();
  void FixerAlignement(uint8_t Alignement);
  void Apercu();

 private:
  void ChargerImage(const QImage& Image);
  // Moves a bar and runs its change handler, moved or not.
  void FixerBarre(QScrollBar* Barre, int Position);
  // Stores both logo sizes of the bars, then redraws the preview.
  void StockerTailleLogo();
  bool FRempli = false;
  bool FDefilement = false;
  double FRapportLH = 1;  // width / height of the picture
  double FRapportHL = 1;
};
