// The "Périodes de notation" and "Clôturer une période" tabs of the settings dialog: the period
// ends, the notation type of new classes, the free periods, and the closing of periods.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TVekStringList;

class TPagePeriodes : public QWidget {
 public:
  explicit TPagePeriodes(QWidget* Parent = nullptr);

  QLabel* LabelTypeNotation;
  QWidget* PanelTrimestre;
  QRadioButton* BtnTrimestre;
  QRadioButton* BtnSemestre;
  QRadioButton* BtnContinue;
  QGroupBox* GroupeCalendriers;
  QLineEdit* Edit1trimDebut;
  QLineEdit* Edit1semDebut;
  // The ends of trimesters 1 to 3, then of semesters 1 and 2.
  std::array<QDateEdit*, 5> FinsPeriodes{};
  QGroupBox* GroupePeriodesLibres;
  TVekStringList* ListePeriodes;
  // The free periods' records, in label order.
  std::vector<uint32_t> PeriodesLibres;

  // Fills the tab from the base, the pickers' handlers muted.
  void Remplir();
  void FinPeriodeChange(uint8_t Indice);
  void BtnTrimestreClick(uint8_t Type);
  void RafraichirPeriodesLibres();
  // A label entered on a row (0: the creation row); false, with its message, when refused.
  bool EnregistrerLibellePeriode(uint32_t Periode, const QString& Libelle);
  // The deletion request on the period of that record, with its messages and question.
  void SupprimerPeriodeLibre(uint32_t Periode);
  // Whether a row's label may be edited; a calendar period's is refused with a message.
  bool LibelleModifiable(uint32_t Periode);

 private:
  void DefinirColonnes();
  void DisposerDates();
  std::array<QLabel*, 3> TitresTrimestres{};
  std::array<QLabel*, 2> TitresSemestres{};
  bool FRemplissage = false;
  uint32_t FModele = 0;  // the period of the last selected row
};

class TPageCloture : public QWidget {
 public:
  explicit TPageCloture(QWidget* Parent = nullptr);

  TVekStringList* ListeCloturesPeriode;
  std::array<QLabel*, 5> Explications{};  // L1Cloture to L5Cloture
  // Every period's record, calendar periods first, each kind in label order.
  std::vector<uint32_t> Periodes;

  void RafraichirClotures();
  // The modification request on a row's "Clôtures" cell: the period opens or closes at once.
  void InverserCloture(uint32_t Periode);
};

// The text of a period's row in the closing list: "* " before a free period's label.
QString LibelleCloture(uint32_t Periode);
