object WSDLBindingDlg: TWSDLBindingDlg
  Left = 200
  Top = 120
  Width = 722
  Height = 502
  Caption = 'WSDL Import Wizard'
  ClientHeight = 468
  ClientWidth = 714
  HelpContext = 6160
  Position = poScreenCenter
  OnCreate = FormCreate
  object BindingPages: TPageControl
    Left = 0
    Top = 0
    Width = 714
    Height = 408
    ActivePage = SourcePage
    object SourcePage: TTabSheet
      HelpContext = 12300
      TabVisible = False
      object SourceImage: TImage
        Left = 8
        Top = 8
        Width = 160
        Height = 380
      end
      object SourceGroup: TGroupBox
        Left = 184
        Top = 8
        Width = 512
        Height = 97
        Caption = '&WSDL Source '
        object SourceLabel: TLabel
          Left = 16
          Top = 24
          Caption = 'Location of WSDL File or URL:'
          FocusControl = WSDLSource
        end
        object WSDLSource: TComboBox
          Left = 16
          Top = 44
          Width = 440
          OnChange = WSDLSourceChange
        end
        object SelectWSDLButton: TButton
          Left = 464
          Top = 42
          Width = 33
          Action = OpenSource
        end
        object UDDIBrow: TButton
          Left = 16
          Top = 68
          Caption = 'Search &UDDI...'
          Enabled = False
          Visible = False
          OnClick = UDDIBrowClick
        end
      end
    end
    object SelectionPage: TTabSheet
      HelpContext = 12300
      TabVisible = False
      object ComponentsLabel: TLabel
        Left = 8
        Top = 4
        Caption = '&WSDL Components:'
        FocusControl = ItemTree
      end
      object ItemTree: TTreeView
        Left = 8
        Top = 20
        Width = 233
        Height = 376
        ReadOnly = True
        Images = ImageList1
      end
      object Splitter1: TSplitter
        Left = 241
        Top = 20
        Width = 4
        Height = 376
      end
      object PreviewPages: TPageControl
        Left = 245
        Top = 20
        Width = 461
        Height = 376
        ActivePage = CodePreviewSheet
        OnChange = PreviewPagesChange
        object CodePreviewSheet: TTabSheet
          Caption = '&Code Preview'
          object CodePreview: TMemo
            Font.Name = 'Courier New'
            ReadOnly = True
            ScrollBars = ssBoth
            WordWrap = False
            PopupMenu = PreviewMenu
          end
        end
        object AttributeSheet: TTabSheet
          Caption = '&Attributes'
          object ItemList: TListView
            ViewStyle = vsReport
            ReadOnly = True
            RowSelect = True
            Columns.Captions = (
              'Attribute'
              'Value')
          end
        end
      end
    end
  end
  object OptionsButton: TButton
    Left = 8
    Top = 416
    Action = ShowOptions
  end
  object PrevButton: TButton
    Left = 376
    Top = 416
    Action = PreviousPage
  end
  object NextFinishButton: TButton
    Left = 456
    Top = 416
    Action = NextPage
    Default = True
  end
  object CancelButton: TButton
    Left = 544
    Top = 416
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
  end
  object HelpButton: TButton
    Left = 624
    Top = 416
    Action = HelpDisplay
  end
  object StatusBar1: TStatusBar
    Top = 449
    Width = 714
    Panels.Count = 2
  end
  object ActionList1: TActionList
    object ShowOptions: TAction
      Caption = '&Options'
      Hint = 'Set Code Generation Options'
      OnExecute = ShowOptionsExecute
    end
    object PreviousPage: TAction
      Caption = '< &Previous'
      OnExecute = PreviousPageExecute
      OnUpdate = PreviousPageUpdate
    end
    object NextPage: TAction
      Caption = '&Next >'
      OnExecute = NextPageExecute
      OnUpdate = NextPageUpdate
    end
    object HelpDisplay: TAction
      Caption = 'Help'
      OnExecute = HelpDisplayExecute
    end
    object OpenSource: TFileOpen
      Caption = '...'
      OnAccept = OpenSourceAccept
    end
  end
  object PreviewMenu: TPopupMenu
    object CopyItem: TMenuItem
      Caption = '&Copy'
      Enabled = False
    end
  end
  object ImageList1: TImageList
    Count = 8
  end
end
