// The wait windows of long synchronous operations: a picture above a text strip
// (TPatienter) or a small blue band with an icon (TPatience2). While the operation runs,
// every other window of the application is disabled; exactly those are enabled again.
#pragma once

#include "ImagesPatience.h"
#include "VekPanel.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// Disables the application's other visible, enabled windows and enables exactly them again.
class TFenetresDesactivees {
 public:
  void Desactiver(const QWidget* Sauf);
  void Reactiver();
  std::size_t Nombre() const { return Fenetres.size(); }

 private:
  std::vector<QPointer<QWidget>> Fenetres;
};


// What both wait windows share: a frameless window filled by Panel1, with a picture Image1;
// while it shows, the application's other windows are disabled.
class TFenetrePatience : public QWidget {
  Q_OBJECT

 public:
  ~TFenetrePatience() override;

  TVekPanel* Panel1;
  QLabel* Image1 = nullptr;

  void FormShow();
  void FormHide();

 protected:
  TFenetrePatience(QWidget* Owner, const QString& Nom, const QString& Titre, int Largeur, int Hauteur);
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void Centrer();
  // Shows the window while Operation runs; however that ends, hides it and calls Terminer.
  void ExecuterOperation(const std::function<void()>& Operation);
  virtual void Terminer() {}

 private:
  TFenetresDesactivees Desactivees;
};

// The Executer of each kind of wait window.
template <typename Fiche>
class TFenetrePatienceDe : public TFenetrePatience {
 public:
  // Shows a wait window with Message while Operation runs; its exception goes on to the caller.
  static void Executer(const QString& Message, const std::function<void()>& Operation) {
    Fiche f(nullptr, Message);
    f.ExecuterOperation(Operation);
  }

 protected:
  using TFenetrePatience::TFenetrePatience;
};

class TPatienter : public TFenetrePatienceDe<TPatienter> {
  Q_OBJECT

 public:
  TPatienter(QWidget* Owner, const QString& Message);

  TGraphicPanel* Texte;

 protected:
  // The picture is emptied once the window is hidden.
  void Terminer() override;
};

class TPatience2 : public TFenetrePatienceDe<TPatience2> {
  Q_OBJECT

 public:
  TPatience2(QWidget* Owner, const QString& Message);

  QLabel* Texte;
};
