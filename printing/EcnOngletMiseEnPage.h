// The page-layout controls of the print settings dialogs: orientation with its pictures, font
// and size, margins in centimetres, and for the lists and services the printer, the page title
// and the footer. Loaded from and stored into the fields of one variant of a settings record.
#pragma once

#include "KalParametresImpression.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The fields of one variant of a settings record that the page layout edits.
struct ChampsParametresImpression {
  uint8_t* Portrait = nullptr;
  int32_t* MargeGauche = nullptr;
  int32_t* MargeHaut = nullptr;
  int32_t* MargeDroite = nullptr;
  int32_t* MargeBas = nullptr;
  int32_t* TailleStandard = nullptr;
  TexteImpression* TitreDePage = nullptr;
  TexteImpression* PiedDePage = nullptr;
  TexteImpression* NomDuFont = nullptr;
  uint8_t* ImpressionSeparee = nullptr;  // services only
};

// The fields of variant v of a record that keeps one array entry per variant.
template <class Record>
ChampsParametresImpression ChampsDeVariante(Record& r, uint8_t v) {
  return {&r.Portrait[v],       &r.MargeGauche[v], &r.MargeHaut[v],  &r.MargeDroite[v], &r.MargeBas[v],
          &r.TailleStandard[v], &r.TitreDePage[v], &r.PiedDePage[v], &r.NomDuFont[v],   nullptr};
}

// What the dialogs do differently with the same controls.
enum class GenreMiseEnPage : uint8_t {
  // A notebook page: orientation and font, margins and printer, title (one line of 100
  // characters) and footer; sizes 1 to 20; a margin pair stays inside the page.
  Listes,
  // The upper half of a dialog: printer, orientation and font, margins, title and footer; sizes
  // 1 to 10, the tenth for an unknown size; a margin pair stays inside the page.
  Services,
  // A notebook page in one column, the captions under the pictures, no printer, title or
  // footer; sizes 5 to 10; a margin above 1 cm is refused with a message.
  Bulletins,
};

// The captions, already translated (each dialog has its own keys).
struct LibellesMiseEnPage {
  QString MiseEnPage, Portrait, Paysage, Police, TailleStandard, Marges, Haut, Bas, Gauche, Droite;
  // Lists and services only.
  QString Imprimante = {}, Format = {}, Configurer = {}, TitreDePage = {}, PiedDePage = {};
};

class TOngletMiseEnPage : public QWidget {
  Q_OBJECT

 public:
  TOngletMiseEnPage(GenreMiseEnPage Genre, const LibellesMiseEnPage& Libelles,
                    std::function<ChampsParametresImpression()> Champs, QWidget* Parent = nullptr);

  QGroupBox* MiseEnPage;
  QToolButton *BtnPortrait, *BtnPaysage;
  // Lists and services only.
  QLabel *LabelPortrait = nullptr, *LabelPaysage = nullptr;
  QGroupBox* Polices;
  QComboBox* NomDuFont;
  QLabel* LabelTailleStandard;
  QComboBox* TailleStandard;
  QGroupBox* Marges;
  QLabel *LabelHaut, *LabelBas, *LabelGauche, *LabelDroite;
  QLineEdit *MaskEditHaut, *MaskEditBas, *MaskEditGauche, *MaskEditDroite;
  // Lists and services only.
  QLabel *LabelImprimante = nullptr, *LabelImprimante1 = nullptr, *LabelFormat = nullptr, *LabelFormat1 = nullptr;
  QPushButton* BtnConfig = nullptr;
  QLabel *LabelTitreDePage = nullptr, *LabelPiedDePage = nullptr;
  QPlainTextEdit *TitreDePage = nullptr, *PiedDePage = nullptr;

  // Lists: the variant's orientation is about to change (the print widths follow it).
  std::function<void(bool Portrait)> SurChangementOrientation;
  // Lists: a left or right margin was stored (the printable zone follows it).
  std::function<void()> SurMargeHorizontale;

  // The controls shown again from the variant; the font is selected in the list as it stands.
  void Charger();
  // The font list refilled with the printer's fonts; the variant takes the font selected.
  void NomDuFontRemplir();
  // The printer's name and paper shown.
  void MontrerImprimante();
  void MontrerFormat();
  // The buttons show the variant's orientation.
  void MontrerOrientation();
  void BtnPortraitClick();
  void BtnPaysageClick();
  void MargeChangee(QLineEdit* Champ);
  // True while the controls are being loaded: their handlers store nothing.
  bool Chargement() const { return FChargement; }
  // The bulletins' column, for the groups the dialog adds below the fonts.
  QVBoxLayout* Colonne() const { return FColonne; }

 private:
  QGroupBox* CreerOrientation(const LibellesMiseEnPage& Libelles);
  QGroupBox* CreerPolices(const LibellesMiseEnPage& Libelles);
  QGroupBox* CreerMarges(const LibellesMiseEnPage& Libelles);
  QWidget* CreerImprimante(const LibellesMiseEnPage& Libelles);
  void CreerTitres(const LibellesMiseEnPage& Libelles, int HauteurPied);
  void ChoisirOrientation(bool Portrait);
  int32_t LimiteMarge(QLineEdit* Champ, bool Portrait) const;
  void TitreChange();
  void PiedChange();

  GenreMiseEnPage FGenre;
  std::function<ChampsParametresImpression()> FChamps;
  QVBoxLayout* FColonne = nullptr;
  bool FChargement = false;
};

// Runs a handler of a print dialog; a printer error is shown, never passed to the event loop.
void ProtegerImpression(const std::function<void()>& Action);
