// The list view of the tab "Saisie des appréciations": the students of the service picked in the
// docked service list, with their assignments, average and three teacher comments typed in place.
#pragma once

#include "KalAffBulletinClient.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

class TFicheBulletinClient : public QWidget {
 public:
  explicit TFicheBulletinClient(QWidget* Parent = nullptr);
  ~TFicheBulletinClient() override;

  TVekPanel* PanelBulletinClient;
  TVekPanel* PanelTitreBulletinClient;
  TVekPanel* PanelListeEleve;
  TVekSortedStringList* ListeBulletinClient;
  QPlainTextEdit* MemoClient;  // hidden; the model cuts with CouperTexteBulletin at these widths
  TVekPanel* PanelMoyenne;
  QLabel* LabelMoyenne;
  TVekPanel* Panel1;
  TVekPanel* PanelMoyenneInf;
  QLabel* LabelMoyenneInf;
  TVekPanel* Panel3;
  TVekPanel* PanelMoyenneSup;
  QLabel* LabelMoyenneSup;
  TVekPanel* Panel5;

  TypeBulletinClient Modele;
  // The labels of the teacher rubrics of the class's template, for the comment columns' titles.
  std::array<QString, 3> LibellesRubriques;

  void DefinirColonnes();
  // The title of the comment column of rubric k: "Obs A : " and the rubric's label...
  QString TitreAppreciation(int k) const;
  void PanelBulletinClientPreResize();
  void FixerHauteursLignes();
  void MasquerListe(const QString& Titre);
  // The list's sort cursor moved: a comment column sorts by the average.
  void TrierColonnes();
  // Editing a comment cell of rubric k (steps of the entry), the answer to the list in Continuer.
  void EditerAppreciation(int32_t k, int32_t ACol, int32_t ARow, bool& Continuer);

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;
};

extern TFicheBulletinClient* FicheBulletinClient;
extern bool BulletinClientAffiche;
// The cell painted yellow while the assistant is open for it; empty otherwise.
extern QRect RectangleAssistant;
extern int32_t HauteurLigneBulletinClient;
constexpr int32_t NombreColonnesFixes = 3;

void AfficherBulletinClient(TVekPanel* Hote);
void MasquerBulletinClient();
void RafraichirBulletinClient();
void RetaillerBulletinClient();
