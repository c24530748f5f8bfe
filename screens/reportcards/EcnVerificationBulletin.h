// The report-card verification view: for the classes of one level, the comments and grades
// still missing per teacher, class and student. Docked in the tab "Vérification des bulletins".
#pragma once

#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QComboBox>
#include <QWidget>

#include <cstdint>

class TFicheVerificationBulletin : public QWidget {
 public:
  explicit TFicheVerificationBulletin(QWidget* Parent = nullptr);
  ~TFicheVerificationBulletin() override;

  TVekPanel* PanelVerificationBulletin;
  TVekPanel* PanelPeriode;
  QComboBox* ComboNiveau;
  TVekPanel* PanelFenetreVerification;
  TVekSortedStringList* ListeVerification;

  void RemplirNiveaux();
  void LancerVerification();
  void ComboNiveauChange();
  void TrierColonnes();
  void PanelVerificationBulletinPreResize();

 private:
  void DefinirColonnes();
};

// The item of the level combo box, the column under sort cursor 1, the view shown.
extern int32_t NiveauVerification;
extern int32_t ColonneTriVerification;
extern bool VerificationAffichee;
extern TFicheVerificationBulletin* FicheVerificationBulletin;

void AfficherVerificationBulletins(TVekPanel* Hote);
