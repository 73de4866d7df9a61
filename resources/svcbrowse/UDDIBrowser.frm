object UDDIBrowser: TUDDIBrowser
  Left = 200
  Top = 120
  Width = 727
  Height = 559
  HelpContext = 12451
  BorderIcons = [biSystemMenu]
  Caption = 'Add Web Reference'
  Constraints.MinHeight = 350
  Constraints.MinWidth = 500
  Position = poScreenCenter
  ShowHint = True
  object MainToolbar: TToolBar
    Caption = 'Welcome Toolbar'
    BorderWidth = 3
    Height = 29
    Width = 719
    object ToolButton1: TToolButton
      Action = WebBrowserBack
    end
    object ToolButton2: TToolButton
      Action = WebBrowserForward
    end
    object ToolButton3: TToolButton
      Caption = '-'
      Visible = False
    end
    object ToolButton4: TToolButton
      Action = WebBrowserStop
    end
    object ToolButton5: TToolButton
      Action = WebBrowserRefresh
    end
    object ToolButton6: TToolButton
      Action = WebBrowserHome
    end
    object UrlComboBox: THistoryComboBox
      Width = 400
    end
    object ToolButton7: TToolButton
      Action = FileOpen
    end
    object ToolButton8: TToolButton
      Action = WebBrowserGo
    end
    object ToolButton9: TToolButton
      Visible = False
    end
  end
  object MainBrowser: TWebBrowser
    Top = 29
    Width = 556
    Height = 484
  end
  object RightPanel: TPanel
    Left = 556
    Top = 29
    Width = 163
    Height = 484
    object DescLabel: TLabel
      Left = 8
      Top = 8
      Width = 147
      WordWrap = True
      Caption = 'To add a web reference to the project, navigate to a web service description document in the browser and click the Add Reference button.'
    end
    object RefNameCaption: TLabel
      Left = 8
      Top = 120
      Caption = 'Web reference folder &name'
      FocusControl = WebRefFolderName
    end
    object WebRefFolderName: TEdit
      Left = 8
      Top = 136
      Width = 147
      Enabled = False
    end
    object AddWebRefButton: TButton
      Left = 8
      Top = 168
      Width = 147
      Action = AddWebRefAction
    end
    object CancelButton: TButton
      Left = 8
      Top = 420
      Width = 147
      Caption = 'Cancel'
      Cancel = True
      ModalResult = mrCancel
    end
    object HelpButton: TButton
      Left = 8
      Top = 452
      Width = 147
      Caption = 'Help'
      OnClick = HelpButtonClick
    end
  end
  object StatusBar: TStatusBar
    Top = 513
    Width = 719
    Panels.Count = 1
    object MainProgressIndicator: TProgressBar
      Width = 90
      Visible = False
    end
  end
  object ActionList1: TActionList
    object WebBrowserBack: TAction
      Caption = 'Back'
      ShortCut = 32805
      OnExecute = WebBrowserBackExecute
      OnUpdate = WebBrowserBackUpdate
    end
    object WebBrowserForward: TAction
      Caption = 'Forward'
      ShortCut = 32807
      OnExecute = WebBrowserForwardExecute
      OnUpdate = WebBrowserForwardUpdate
    end
    object WebBrowserRefresh: TAction
      Caption = 'Refresh'
      OnExecute = WebBrowserRefreshExecute
    end
    object WebBrowserStop: TAction
      Caption = 'Stop'
      OnExecute = WebBrowserStopExecute
    end
    object WebBrowserHome: TAction
      Caption = 'Home'
      ShortCut = 32804
      OnExecute = WebBrowserHomeExecute
    end
    object WebBrowserGo: TAction
      Caption = 'Go'
      OnExecute = WebBrowserGoExecute
    end
    object FileOpen: TFileOpen
      Caption = 'FileOpen'
      Hint = 'Open a WSDL file from disk'
      Dialog.DefaultExt = 'wsdl'
      Dialog.Filter = 'WSDL files (*.wsdl)|*.wsdl|XML Files (*.xml)|*.xml'
      Dialog.Title = 'Open wsdl file'
      ShortCut = 16463
      OnAccept = FileOpenAccept
    end
    object AddWebRefAction: TAction
      Caption = 'Add &Reference'
      Hint = 'Add a project reference to this web service document'
      Enabled = False
      OnExecute = AddWebRefActionExecute
      OnUpdate = AddWebRefActionUpdate
    end
  end
end
